// The art sheet written by --art-sheet: every picture and font in every theme, as a PNG.
#pragma once

#include <string>

#include "platform/sdl/sdl_backend.hpp"

namespace vornisk {

// Draws the sheet with the backend's renderer and writes it to `path`; with a maximum size
// (both above 0) the sheet is shrunk to fit it. Returns the exit code: 0, or 1 with a message.
int write_art_sheet(SdlBackend& backend, const std::string& path, int maxWidth, int maxHeight);

} // namespace vornisk
