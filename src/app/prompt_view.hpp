// The modal prompt drawn over the held frame: a dimmed screen, a box, the title, the line
// typed so far and a caret.
#pragma once

namespace vornisk {

class PromptLine;

// Draws the prompt centred in a target of width x height pixels, through the Draw interface.
void draw_prompt(const PromptLine& prompt, double width, double height);

} // namespace vornisk
