// The screens floor, over menu, render, persist, input, minefield, look, platform, art, core.
// oMenuMain: the main menu, with the board size, the best time, "PLAY" and "SETTINGS".
#pragma once

#include "core/runtime.hpp"
#include "menu/menu_control.hpp"

namespace vornisk {

class oMenuMain : public Object {
public:
    // afterGame: brought back after a game. Only the start-up menu gives way to a saved game;
    // one opened after a game always shows, whatever an autosave left behind.
    explicit oMenuMain(bool afterGame = false) : afterGame_(afterGame) {}

    const char* kind() const override { return "oMenuMain"; }
    void on_create() override;
    void step() override;
    void end_step() override;
    void draw_gui() override;
    void on_destroy() override;
    void dump(nlohmann::json& fields) const override;

    // The opacity of the background fill beneath the items.
    double background_alpha() const;

    Ref<oMenuControl> menu;
    int fadeIn = 1;
    double fadeInTimer = 0;
    int fadeInInit = 1;
    int fadeOut = 0;
    double fadeOutTimer = 0;
    double alpha = 0;
    int rebootGrid = 0;
    int updateSize = 0;
    double customTimer = 0;
    double bestTimeTimer = 0;

    // Items, owned by the menu.
    oMenuObjectButton* playButton = nullptr;
    oMenuObjectButton* settingsButton = nullptr;
    oMenuObjectButton* sizeToggle = nullptr;
    oMenuObjectButton* statsButton = nullptr;
    oMenuObjectLabel* nameLabel = nullptr;
    oMenuObjectSlider* sizeSelection = nullptr;
    oMenuObjectSlider* widthSelection = nullptr;
    oMenuObjectSlider* heightSelection = nullptr;
    oMenuObjectSlider* mineSelection = nullptr;
    oMenuObjectLabel* sliderWidthLabel = nullptr;
    oMenuObjectLabel* sliderHeightLabel = nullptr;
    oMenuObjectLabel* sliderMineLabel = nullptr;
    oMenuObjectLabel* minesLabel = nullptr;
    oMenuObjectLabel* recordLabel = nullptr;

    // Each item's y in the preset and in the custom layout.
    static constexpr double playButtonY = 0.42, playButtonYCustom = 0.33;
    static constexpr double settingsButtonY = 0.75, settingsButtonYCustom = 0.83;
    static constexpr double sizeToggleY = 0.62, sizeToggleYCustom = 0.7;
    static constexpr double statsButtonY = 0.86, statsButtonYCustom = 0.93;
    static constexpr double nameLabelY = 0.2, nameLabelYCustom = 0.17;
    static constexpr double minesLabelY = 0.48, minesLabelYCustom = 0.41;
    static constexpr double recordLabelY = 0.48, recordLabelYCustom = 0.41;

private:
    void create_items(oMenuControl& m);
    void act_on_choice(oMenuControl& m);
    void act_on_slider(oMenuControl& m);
    bool afterGame_;
};

// The menu's width as a fraction of the overlay: a column 0.6 of the overlay's height wide
// on wide overlays, the whole width on narrow ones.
double scr_main_menu_width(double guiWidth, double guiHeight);

} // namespace vornisk
