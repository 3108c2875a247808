// What the readers do with a file they could not take whole: it is kept, never overwritten.
#pragma once

#include <string>

#include "persist/reader.hpp"
#include "platform/platform.hpp"

namespace vornisk {

// Reads `name` within maxBytes; a refusal is noted in `result`. Nothing for a missing file.
FileRead care_load(const std::string& name, std::size_t maxBytes, ReadResult& result);

// Keeps a file that a reader refused or took only in part (`status` is how reading it went):
// one that could be read is moved aside to NAME.bad (NAME.bad2, ...) so that the next write
// makes a fresh file; one that could not even be opened is left alone and never replaced in
// this run. Notes in `result` what became of it.
void care_keep(const std::string& name, ReadStatus status, ReadResult& result);

// False for a file left alone by care_keep: writing or removing it would destroy it.
bool care_may_replace(const std::string& name);

// Forgets what was left alone; start-up calls it before the first read.
void care_reset();

} // namespace vornisk
