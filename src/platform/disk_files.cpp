// Files in a directory on disk, written crash-safe.
#include "platform/disk_files.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "core/log.hpp"

namespace vornisk {

namespace fs = std::filesystem;

DiskFiles::DiskFiles(std::string directory) : directory_(std::move(directory))
{
    std::error_code error;
    fs::create_directories(directory_, error);
}

std::string DiskFiles::path_of(const std::string& name) const
{
    return (fs::path(directory_) / name).string();
}

std::optional<std::string> DiskFiles::read(const std::string& name) const
{
    if (!file_name_is_plain(name)) {
        return std::nullopt;
    }
    std::error_code error;
    const auto path = path_of(name);
    if (!fs::is_regular_file(path, error)) {
        return std::nullopt;
    }
    const auto size = fs::file_size(path, error);
    if (error || size > maxFileSize) {
        log("Refusing to read ", name, ": too large");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string content(static_cast<std::size_t>(size), '\0');
    in.read(content.data(), static_cast<std::streamsize>(size));
    content.resize(static_cast<std::size_t>(in.gcount()));
    return content;
}

bool DiskFiles::replace(const std::string& name, const std::string& content)
{
    if (!file_name_is_plain(name)) {
        return false;
    }
    const std::string target = path_of(name);
    const std::string temporary = target + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("Could not write ", name);
        return false;
    }
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n <= 0) {
            ::close(fd);
            ::unlink(temporary.c_str());
            log("Could not write ", name);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || std::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        log("Could not write ", name);
        return false;
    }
    // Sync the directory too, so the rename itself survives a crash.
    const int dir = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool DiskFiles::remove(const std::string& name)
{
    if (!file_name_is_plain(name)) {
        return false;
    }
    std::error_code error;
    return fs::remove(path_of(name), error);
}

bool DiskFiles::exists(const std::string& name) const
{
    if (!file_name_is_plain(name)) {
        return false;
    }
    std::error_code error;
    return fs::is_regular_file(path_of(name), error);
}

} // namespace vornisk
