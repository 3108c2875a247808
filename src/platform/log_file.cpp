// The bounded log file, rotated once at start.
#include "platform/log_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vornisk {

namespace {
constexpr std::string_view fullLine = "(the log file is full: later lines are left out)\n";

bool write_all(int fd, std::string_view text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}
} // namespace

LogFile::~LogFile()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool LogFile::open(const std::string& directory, std::string& reason)
{
    const std::lock_guard<std::mutex> hold(mutex_);
    const std::string path = (std::filesystem::path(directory) / fileName).string();
    const std::string older = (std::filesystem::path(directory) / olderName).string();
    // When the last run's file cannot be moved (a directory in the way), the new lines are
    // added to it within the same bound: nothing of it is lost.
    if (std::rename(path.c_str(), older.c_str()) != 0 && errno != ENOENT) {
        reason = std::string("could not keep the last run's log as ") + olderName + ": " + std::strerror(errno);
    }
    // Never through a link, and never waiting on a FIFO put in its place.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        reason = "not a regular file";
        ::close(fd);
        return false;
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
    written_ = static_cast<std::size_t>(info.st_size);
    full_ = false;
    return true;
}

void LogFile::write(const std::string& line)
{
    const std::lock_guard<std::mutex> hold(mutex_);
    if (fd_ < 0 || full_) {
        return;
    }
    // Room stays for the closing line, so the file never passes its bound.
    if (written_ + line.size() + 1 + fullLine.size() > maxBytes_) {
        full_ = true;
        write_all(fd_, fullLine);
        return;
    }
    // One write a line, so that a crash loses no line already logged.
    if (write_all(fd_, line + "\n")) {
        written_ += line.size() + 1;
    }
}

} // namespace vornisk
