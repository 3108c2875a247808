# Run by the build (cmake -P). Writes OUTPUT, a header defining VORNISK_ART_KEY: a hash of the
# files that decide the packed art's pixels and layout (SOURCES, a ;-list). A cached atlas made
# by other code never matches it. The header is rewritten only when the key changes, so unchanged art rebuilds nothing.
set(text "")
foreach(source ${SOURCES})
  file(READ "${source}" content)
  get_filename_component(name "${source}" NAME)
  string(APPEND text "${name}\n${content}\n")
endforeach()
string(SHA256 key "${text}")
set(header "// Made by scripts/art_key.cmake from the art's sources.\n#pragma once\n#define VORNISK_ART_KEY \"${key}\"\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL header)
  file(WRITE "${OUTPUT}" "${header}")
endif()
