// oColorChanger: the theme cross-fade.
#include "look/color_changer.hpp"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "core/globals.hpp"

namespace vornisk {

void oColorChanger::on_create()
{
    // The newest fade takes over from the colours reached so far.
    for (Object* other : runtime().live_objects()) {
        if (other != this && dynamic_cast<oColorChanger*>(other) != nullptr) {
            runtime().destroy(*other);
        }
    }
    const auto roles = color_roles();
    for (std::size_t i = 0; i < roles.size(); ++i) {
        start[i] = *roles[i];
    }
    end = start;
    time = 0;
}

void oColorChanger::step()
{
    time = std::min(time + 2 * global.deltaTimeGameS, 1.0);
    // Frame times such as 1/60 s add up to a hair below 1 after half a second; that is the end.
    if (time > 1 - 1e-9) {
        time = 1;
    }
    const auto roles = color_roles();
    for (std::size_t i = 0; i < roles.size(); ++i) {
        *roles[i] = color_blend(start[i], end[i], time);
    }
    if (time >= 1) {
        runtime().destroy(*this);
    }
}

void oColorChanger::dump(nlohmann::json& fields) const
{
    fields["time"] = time;
    for (std::size_t i = 0; i < start.size(); ++i) {
        fields[std::string(colorRoleNames[i]) + "Start"] = color_to_text(start[i]);
        fields[std::string(colorRoleNames[i]) + "End"] = color_to_text(end[i]);
    }
}

} // namespace vornisk
