// F12: the "Grid to import" prompt and the hand-over of its answer to the board import.
#include "render/import_prompt.hpp"

#include "minefield/grid_control.hpp"
#include "persist/board_import.hpp"
#include "platform/platform.hpp"

namespace vornisk {

void scr_import_prompt_step(oGridControl& g)
{
    Input& input = *platform().input;
    if (std::optional<std::string> answer = input.prompt_answer()) {
        scr_game_import(g, *answer);
    }
    if (input.key_pressed(keyF12)) {
        input.consume_key(keyF12);
        input.prompt_open(importPromptTitle, "", maxImportTextBytes);
    }
}

} // namespace vornisk
