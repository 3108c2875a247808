// Quieting OpenAL Soft and ALSA through their documented settings.
#include "platform/sdl/audio_library_log.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>

#include "core/log.hpp"
#include "platform/web/web_page.hpp"

namespace vornisk {

namespace {
// ALSA's snd_lib_error_handler_t and snd_lib_error_set_handler (alsa/error.h). ALSA is
// reached through dlopen as OpenAL Soft reaches it: a system without it needs no quieting.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaSetHandler = int (*)(AlsaErrorHandler handler);

void alsa_to_debug_log(const char* file, int line, const char* function, int, const char* format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    log("ALSA lib ", file != nullptr ? file : "?", ":", static_cast<double>(line), ":(",
        function != nullptr ? function : "?", ") ", text);
}
} // namespace

void audio_library_log_quiet(bool showLibraryLog)
{
    // OpenAL Soft reads its log level once, at its first use; a level the user set stays.
    if (!showLibraryLog) {
        ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    }
    // A page's sound is the browser's: no ALSA, and nothing to load.
    if (inWebPage) {
        return;
    }
    static void* const alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) {
        return;
    }
    if (const auto set = reinterpret_cast<AlsaSetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(alsa_to_debug_log);
    }
}

} // namespace vornisk
