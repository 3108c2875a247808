// oColorChanger: cross-fades the nine colour roles to new colours in half a second.
#pragma once

#include <array>

#include "core/color.hpp"
#include "core/runtime.hpp"

namespace vornisk {

class oColorChanger : public Object {
public:
    const char* kind() const override { return "oColorChanger"; }
    void on_create() override;
    void step() override;
    void dump(nlohmann::json& fields) const override;

    // Start and end colour per role, in the order of colorRoleNames
    // (backColorStart = start[0], solidColorStart = start[1], ...).
    std::array<Color, colorRoleCount> start{};
    std::array<Color, colorRoleCount> end{};
    double time = 0;
};

} // namespace vornisk
