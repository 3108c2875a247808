# The launcher of the tests in a sanitizer build.
#
# SDL loads the GL driver at run time and unloads it when it closes. What the driver keeps in
# its globals then looks leaked, and its code is gone by the time LeakSanitizer looks, so no
# suppression can name it. Preloading the driver keeps it mapped for the whole run: its memory
# stays reachable and any report from it carries its name, which lsan.supp suppresses.
set(_arch_dirs /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE} /usr/lib64 /usr/lib)
find_file(VORNISK_EGL_VENDOR_LIB libEGL_mesa.so.0 PATHS ${_arch_dirs} NO_DEFAULT_PATH)
# Mesa's DRI drivers are one file under many names: whichever a machine picks is this one.
find_file(VORNISK_DRI_DRIVER swrast_dri.so PATHS ${_arch_dirs} PATH_SUFFIXES dri NO_DEFAULT_PATH)

set(_preload "")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ links the shared runtime, which must come first among the loaded libraries.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                  OUTPUT_VARIABLE _asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND _preload ${_asan_runtime})
endif()
foreach(_lib VORNISK_EGL_VENDOR_LIB VORNISK_DRI_DRIVER)
  if(${_lib})
    list(APPEND _preload ${${_lib}})
  else()
    message(STATUS "${_lib} not found: leak reports from the GL driver may fail the headless tests")
  endif()
endforeach()
list(JOIN _preload " " _preload)

# Test programs start through this script, which sets the environment; ctest hands every
# test command and the test discovery to a target's CROSSCOMPILING_EMULATOR.
set(VORNISK_LSAN_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/lsan.supp)
set(VORNISK_SANITIZER_PRELOAD "${_preload}")
set(VORNISK_TEST_LAUNCHER ${CMAKE_CURRENT_BINARY_DIR}/run_sanitized.sh)
configure_file(${CMAKE_CURRENT_LIST_DIR}/run_sanitized.sh.in ${VORNISK_TEST_LAUNCHER} @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
