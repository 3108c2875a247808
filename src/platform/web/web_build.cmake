# The web build's libraries and its page (included by the top-level CMakeLists.txt under
# Emscripten). SDL2, SDL2_ttf, FreeType and HarfBuzz are the desktop's versions built for the
# web by scripts/web_deps.sh into VORNISK_WEB_PREFIX; OpenAL is Emscripten's own.
set(VORNISK_WEB_PREFIX "" CACHE PATH "The web libraries' prefix (scripts/web_deps.sh makes it)")
if(NOT EXISTS "${VORNISK_WEB_PREFIX}/lib/libSDL2.a" OR NOT EXISTS "${VORNISK_WEB_PREFIX}/lib/libSDL2_ttf.a")
  message(FATAL_ERROR "No web libraries in '${VORNISK_WEB_PREFIX}': build with scripts/web_build.sh, "
    "or set VORNISK_WEB_PREFIX to the prefix scripts/web_deps.sh printed")
endif()
set(VORNISK_TESTS OFF)
set(VORNISK_BENCH OFF)
set(VORNISK_FUZZ OFF)
set(VORNISK_SANITIZE OFF)

# As /usr/include on the desktop: <SDL2/SDL.h> is found by every target that includes it.
include_directories(SYSTEM "${VORNISK_WEB_PREFIX}/include")
# The same target names as the desktop's, so that the rest of the build reads the same.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${VORNISK_WEB_PREFIX}/include"
  "${VORNISK_WEB_PREFIX}/include/SDL2")
target_link_libraries(PkgConfig::SDL2 INTERFACE "${VORNISK_WEB_PREFIX}/lib/libSDL2.a")
add_library(PkgConfig::SDL2_TTF INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2_TTF INTERFACE "${VORNISK_WEB_PREFIX}/lib/libSDL2_ttf.a"
  "${VORNISK_WEB_PREFIX}/lib/libharfbuzz.a" "${VORNISK_WEB_PREFIX}/lib/libfreetype.a" PkgConfig::SDL2)
# No SDL_image on the web: the page writes no PNG files.
add_library(PkgConfig::SDL2_IMAGE INTERFACE IMPORTED)
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_options(PkgConfig::OPENAL INTERFACE -lopenal)
# No pthreads: the page then runs from any static host (threads need cross-origin isolation).
# Work done on threads on the desktop is done inline (core/build_kind.hpp).
add_library(Threads::Threads INTERFACE IMPORTED)

# nlohmann-json is header-only: an include folder holding only nlohmann/, never /usr/include.
find_path(VORNISK_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT VORNISK_NLOHMANN_DIR)
  message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev")
endif()
set(_nlohmann_only "${CMAKE_BINARY_DIR}/nlohmann-include")
file(MAKE_DIRECTORY "${_nlohmann_only}")
file(CREATE_LINK "${VORNISK_NLOHMANN_DIR}/nlohmann" "${_nlohmann_only}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${_nlohmann_only}")

set(VORNISK_WEB_DIR "${CMAKE_CURRENT_LIST_DIR}")

# The page: vornisk.js, .wasm and .data (the fonts, preloaded at /assets), the project's own
# vornisk.html beside them.
function(vornisk_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  set(_exports _main _vornisk_web_dump _vornisk_web_frames _vornisk_web_page_hidden
    _vornisk_web_back _malloc _free)
  list(JOIN _exports "," _exports)
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sMAX_WEBGL_VERSION=2 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=FS,ccall,cwrap,UTF8ToString"
    "-sEXPORTED_FUNCTIONS=${_exports}"
    "SHELL:--js-library ${VORNISK_WEB_DIR}/web_library.js"
    "SHELL:--pre-js ${VORNISK_WEB_DIR}/web_pre.js"
    "SHELL:--preload-file ${VORNISK_ASSET_DIR}/fonts@/assets/fonts")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${VORNISK_WEB_DIR}/web_library.js"
    "${VORNISK_WEB_DIR}/web_pre.js")
  add_dependencies(${target} vornisk_assets)
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/vornisk.html"
    COMMAND ${CMAKE_COMMAND} -E copy "${VORNISK_WEB_DIR}/vornisk.html" "${CMAKE_BINARY_DIR}/vornisk.html"
    DEPENDS "${VORNISK_WEB_DIR}/vornisk.html" VERBATIM)
  add_custom_target(vornisk_web_html ALL DEPENDS "${CMAKE_BINARY_DIR}/vornisk.html")
endfunction()
