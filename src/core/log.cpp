// The diagnostic log: number formatting and where the lines go.
#include "core/log.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/printable.hpp"

namespace vornisk {

namespace {
struct Outputs {
    // Lines may come from more than one thread (saves); each goes out whole.
    std::mutex mutex;
    std::function<void(const std::string&)> sink;
    std::function<void(const std::string&)> file;
    bool echoDebug = false;
};

Outputs& outputs()
{
    static Outputs o;
    return o;
}
} // namespace

std::string log_number(double value)
{
    // Room for the largest double written out in full (309 digits, sign, two decimals).
    char buffer[320];
    if (std::isfinite(value) && value == std::floor(value)) {
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.2f", value);
    }
    // A negative zero is still a zero.
    if (std::strcmp(buffer, "-0") == 0) {
        return "0";
    }
    return buffer;
}

void log_set_sink(std::function<void(const std::string&)> s)
{
    const std::lock_guard<std::mutex> hold(outputs().mutex);
    outputs().sink = std::move(s);
}

void log_set_echo_debug(bool on)
{
    const std::lock_guard<std::mutex> hold(outputs().mutex);
    outputs().echoDebug = on;
}

bool log_echo_debug()
{
    const std::lock_guard<std::mutex> hold(outputs().mutex);
    return outputs().echoDebug;
}

void log_set_file(std::function<void(const std::string&)> file)
{
    const std::lock_guard<std::mutex> hold(outputs().mutex);
    outputs().file = std::move(file);
}

void log_write_line(const std::string& line, LogKind kind)
{
    Outputs& o = outputs();
    const std::lock_guard<std::mutex> hold(o.mutex);
    if (o.sink) {
        o.sink(line);
        return;
    }
    const bool toTerminal = kind == LogKind::player || o.echoDebug;
    if (!o.file && !toTerminal) {
        return;
    }
    // Lines may carry text from files (a theme's name): neither the terminal nor the log file,
    // which is read on one, gets control bytes.
    const std::string shown = printable_text(line);
    if (o.file) {
        o.file(shown);
    }
    if (toTerminal) {
        std::fwrite(shown.data(), 1, shown.size(), stderr);
        std::fputc('\n', stderr);
    }
}

} // namespace vornisk
