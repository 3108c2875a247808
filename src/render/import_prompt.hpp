// F12: the prompt that asks for a board to import, and the import of its answer.
#pragma once

namespace vornisk {

class oGridControl;

inline constexpr const char* importPromptTitle = "Grid to import";

// Runs in every begin step of the grid controller, enabled or not: an answer that came back
// goes to the import; a fresh F12 opens the prompt.
void scr_import_prompt_step(oGridControl& g);

} // namespace vornisk
