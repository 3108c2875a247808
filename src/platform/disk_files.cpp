// Files in a directory on disk, read within limits and written crash-safe.
#include "platform/disk_files.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/log.hpp"

namespace vornisk {

namespace fs = std::filesystem;

int SystemCalls::open(const char* path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}

ssize_t SystemCalls::write(int fd, const void* data, std::size_t size)
{
    return ::write(fd, data, size);
}

int SystemCalls::fsync(int fd)
{
    return ::fsync(fd);
}

int SystemCalls::close(int fd)
{
    return ::close(fd);
}

int SystemCalls::rename(const char* from, const char* to)
{
    return std::rename(from, to);
}

int SystemCalls::unlink(const char* path)
{
    return ::unlink(path);
}

namespace {
SystemCalls realCalls;

constexpr std::size_t chunkBytes = 64 * 1024;
constexpr const char* temporaryMark = ".tmp-";
constexpr std::size_t temporaryRandom = 6;
constexpr const char* nameAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string system_reason(int error)
{
    return std::strerror(error);
}

bool has_entry(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}
} // namespace

DiskFiles::DiskFiles(std::string directory)
    : directory_(std::move(directory)), calls_(&realCalls), names_(std::random_device{}()),
      background_([this](const std::string& name, const std::function<std::string()>& content) {
          try {
              write_now(name, content());
          } catch (const std::exception& error) {
              // No exception may end the writer thread: the old file stays, as for any failure.
              log_player("Could not write ", name, ": ", error.what(), " (the old file is kept)");
          }
      })
{
    std::error_code error;
    fs::create_directories(directory_, error);
}

DiskFiles::~DiskFiles()
{
    // The last saves land while the directory is still this instance's.
    background_.finish();
    if (lockFd_ >= 0) {
        ::close(lockFd_);
    }
}

void DiskFiles::set_system_calls(SystemCalls* calls)
{
    background_.finish();
    calls_ = calls != nullptr ? calls : &realCalls;
}

std::string DiskFiles::path_of(const std::string& name) const
{
    return (fs::path(directory_) / name).string();
}

namespace {
// The fd of the regular file at `path`, or -1 with `file` saying why it was refused.
int open_regular(SystemCalls& calls, const std::string& path, std::size_t maxBytes, FileRead& file, std::size_t& size)
{
    // Non-blocking, so that a FIFO in place of the file cannot hang the start-up.
    const int fd = calls.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT && !has_entry(path)) {
            file.status = ReadStatus::missing;
            return -1;
        }
        file.status = ReadStatus::unopenable;
        file.reason = error == ENOENT ? "a link to nothing" : system_reason(error);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        file.status = ReadStatus::failed;
        file.reason = system_reason(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        file.status = ReadStatus::notRegular;
        file.reason = S_ISDIR(info.st_mode) ? "a directory" : "not a regular file";
        ::close(fd);
        return -1;
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        file.status = ReadStatus::tooLarge;
        file.reason = "larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return -1;
    }
    size = static_cast<std::size_t>(info.st_size);
    return fd;
}

// Reads the opened file whole and closes it.
FileRead read_whole(int fd, std::size_t size, std::size_t maxBytes)
{
    FileRead file;
    // One byte more than the size: a file that grew since is noticed, not cut.
    file.content.resize(size + 1);
    std::size_t got = 0;
    while (got < file.content.size()) {
        const ssize_t n = ::read(fd, file.content.data() + got, file.content.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            file.status = ReadStatus::failed;
            file.reason = system_reason(errno);
            file.content.clear();
            ::close(fd);
            return file;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) {
        file.status = ReadStatus::tooLarge;
        file.reason = "larger than " + std::to_string(maxBytes) + " bytes";
        file.content = std::string();
        return file;
    }
    file.content.resize(got);
    file.status = ReadStatus::ok;
    return file;
}
} // namespace

FileRead load_regular_file(const std::string& path, std::size_t maxBytes)
{
    FileRead file;
    std::size_t size = 0;
    const int fd = open_regular(realCalls, path, maxBytes, file, size);
    return fd < 0 ? file : read_whole(fd, size, maxBytes);
}

int DiskFiles::open_for_reading(const std::string& name, std::size_t maxBytes, FileRead& file, std::size_t& size) const
{
    file = FileRead{};
    if (!file_name_is_plain(name)) {
        file.status = ReadStatus::unopenable;
        file.reason = "not a plain file name";
        return -1;
    }
    background_.settle(name);
    return open_regular(*calls_, path_of(name), maxBytes, file, size);
}

FileRead DiskFiles::load(const std::string& name, std::size_t maxBytes) const
{
    FileRead file;
    std::size_t size = 0;
    const int fd = open_for_reading(name, maxBytes, file, size);
    return fd < 0 ? file : read_whole(fd, size, maxBytes);
}

FileRead DiskFiles::load_chunks(const std::string& name, std::size_t maxBytes,
                                const std::function<bool(std::string_view)>& chunk) const
{
    FileRead file;
    std::size_t size = 0;
    const int fd = open_for_reading(name, maxBytes, file, size);
    if (fd < 0) {
        return file;
    }
    std::vector<char> buffer(chunkBytes);
    std::size_t total = 0;
    file.status = ReadStatus::ok;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            file.status = ReadStatus::failed;
            file.reason = system_reason(errno);
            break;
        }
        if (n == 0) {
            break;
        }
        total += static_cast<std::size_t>(n);
        if (total > maxBytes) {
            file.status = ReadStatus::tooLarge;
            file.reason = "larger than " + std::to_string(maxBytes) + " bytes";
            break;
        }
        if (!chunk(std::string_view(buffer.data(), static_cast<std::size_t>(n)))) {
            break;
        }
    }
    ::close(fd);
    return file;
}

std::string DiskFiles::temporary_name(const std::string& name)
{
    std::string out = name + temporaryMark;
    const std::lock_guard<std::mutex> hold(namesMutex_);
    std::uniform_int_distribution<std::size_t> pick(0, std::strlen(nameAlphabet) - 1);
    for (std::size_t i = 0; i < temporaryRandom; ++i) {
        out += nameAlphabet[pick(names_)];
    }
    return out;
}

bool DiskFiles::is_temporary_name(const std::string& name)
{
    // Earlier versions wrote through one fixed name per file.
    if (name == "save.json.tmp" || name == "game.json.tmp") {
        return true;
    }
    const std::size_t markLength = std::strlen(temporaryMark);
    if (name.size() <= markLength + temporaryRandom) {
        return false;
    }
    const std::size_t at = name.size() - temporaryRandom - markLength;
    if (name.compare(at, markLength, temporaryMark) != 0) {
        return false;
    }
    return name.find_first_not_of(nameAlphabet, at + markLength) == std::string::npos;
}

bool DiskFiles::write_target(const std::string& name, WriteTarget& target) const
{
    target = WriteTarget{path_of(name), directory_, name, -1};
    struct stat entry {};
    if (::lstat(target.path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) {
        return true;
    }
    // The player keeps the file elsewhere (a dotfile repository, a synced folder) and links it
    // here: the write goes to the file the link leads to, in its own directory, and the link
    // stays. Renaming over the link itself would quietly leave that file behind.
    char* resolved = ::realpath(target.path.c_str(), nullptr);
    if (resolved == nullptr) {
        const int error = errno;
        log("Could not write ", name, ": ", error == ENOENT ? std::string("it is a link to nothing") : system_reason(error),
            " (the link is kept)");
        return false;
    }
    const fs::path real(resolved);
    std::free(resolved);
    struct stat info {};
    if (::stat(real.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        log("Could not write ", name, ": it is a link to something that is not a regular file (the link is kept)");
        return false;
    }
    target = WriteTarget{real.string(), real.parent_path().string(), real.filename().string(),
                         static_cast<int>(info.st_mode & 07777)};
    return true;
}

bool DiskFiles::replace(const std::string& name, const std::string& content)
{
    if (!file_name_is_plain(name)) {
        return false;
    }
    background_.drop(name);
    return write_now(name, content);
}

bool DiskFiles::replace_in_background(const std::string& name, std::function<std::string()> content)
{
    if (!file_name_is_plain(name)) {
        return false;
    }
    background_.write(name, std::move(content));
    return true;
}

void DiskFiles::finish_writes()
{
    background_.finish();
}

bool DiskFiles::write_now(const std::string& name, const std::string& content)
{
    WriteTarget target;
    if (!write_target(name, target)) {
        return false;
    }
    const auto failed = [&](const char* step, int error) {
        log_player("Could not write ", name, ": ", step, ": ", system_reason(error), " (the old file is kept)");
        return false;
    };

    // A fresh name every time, created here and nowhere else: a link or a directory of the
    // same name cannot redirect or block the write.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = (fs::path(target.directory) / temporary_name(target.name)).string();
        fd = calls_->open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) {
            return failed("creating a temporary file", errno);
        }
    }
    if (fd < 0) {
        return failed("creating a temporary file", EEXIST);
    }
    // A linked file keeps its permissions (a private file elsewhere stays private).
    if (target.mode >= 0) {
        ::fchmod(fd, static_cast<mode_t>(target.mode));
    }
    const auto abandon = [&](const char* step, int error) {
        calls_->close(fd);
        calls_->unlink(temporary.c_str());
        return failed(step, error);
    };

    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = calls_->write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return abandon("writing", n == 0 ? EIO : errno);
        }
        written += static_cast<std::size_t>(n);
    }
    if (calls_->fsync(fd) != 0) {
        return abandon("syncing", errno);
    }
    if (calls_->close(fd) != 0) {
        const int error = errno;
        calls_->unlink(temporary.c_str());
        return failed("closing", error);
    }
    if (calls_->rename(temporary.c_str(), target.path.c_str()) != 0) {
        const int error = errno;
        calls_->unlink(temporary.c_str());
        return failed("renaming", error);
    }
    // Sync the directory too, so the rename itself survives a crash. The new file is in
    // place whatever happens here; only its durability is in doubt.
    const int dir = calls_->open(target.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir < 0 || calls_->fsync(dir) != 0) {
        log("Wrote ", name, ", but could not sync its directory: ", system_reason(errno));
    }
    if (dir >= 0) {
        calls_->close(dir);
    }
    changed();
    return true;
}

bool DiskFiles::remove(const std::string& name)
{
    if (!file_name_is_plain(name)) {
        return false;
    }
    background_.drop(name);
    if (::unlink(path_of(name).c_str()) != 0) {
        return false;
    }
    changed();
    return true;
}

bool DiskFiles::exists(const std::string& name) const
{
    if (!file_name_is_plain(name)) {
        return false;
    }
    background_.settle(name);
    return has_entry(path_of(name));
}

std::string DiskFiles::keep_aside(const std::string& name, std::string& reason)
{
    if (!file_name_is_plain(name)) {
        reason = "not a plain file name";
        return {};
    }
    background_.settle(name);
    const std::string from = path_of(name);
    struct stat info {};
    if (::lstat(from.c_str(), &info) != 0) {
        reason = system_reason(errno);
        return {};
    }
    for (int n = 1; n <= 99; ++n) {
        const std::string aside = name + ".bad" + (n > 1 ? std::to_string(n) : "");
        const std::string to = path_of(aside);
        // A hard link never replaces an existing name; the original goes only once the copy
        // is there. Entries that cannot be linked (directories) are renamed onto a free name.
        if (!S_ISDIR(info.st_mode)) {
            if (::link(from.c_str(), to.c_str()) == 0) {
                ::unlink(from.c_str());
                changed();
                return aside;
            }
            if (errno == EEXIST) {
                continue;
            }
        }
        if (has_entry(to)) {
            continue;
        }
        if (std::rename(from.c_str(), to.c_str()) == 0) {
            changed();
            return aside;
        }
        reason = system_reason(errno);
        return {};
    }
    reason = "every name from " + name + ".bad to " + name + ".bad99 is taken";
    return {};
}

int DiskFiles::open_lock_file(bool& notAFile, std::string& reason)
{
    notAFile = false;
    const std::string path = path_of(lockFile);
    // Never through a link, never waiting on a FIFO.
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = calls_->open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
    int error = errno;
    if (fd < 0 && (error == EACCES || error == EPERM || error == EROFS)) {
        // flock needs no write access: a lock file the user cannot write still locks.
        fd = calls_->open(path.c_str(), O_RDONLY | flags, 0);
        if (fd < 0 && errno != ENOENT) {
            error = errno;
        }
    }
    if (fd < 0) {
        // A directory, a link or a socket in its place.
        notAFile = error == EISDIR || error == ELOOP || error == ENXIO;
        reason = notAFile ? "not a regular file" : system_reason(error);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        notAFile = true;
        reason = "not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

DiskFiles::Lock DiskFiles::lock(std::string& reason)
{
    if (lockFd_ >= 0) {
        return Lock::held;
    }
    bool notAFile = false;
    int fd = open_lock_file(notAFile, reason);
    if (fd < 0 && notAFile) {
        // Left there, it would let every instance run unlocked. No instance ever locks such an
        // entry, so moving it takes no lock from anyone.
        std::string why;
        const std::string aside = keep_aside(lockFile, why);
        if (aside.empty()) {
            reason = std::string(lockFile) + " is not a regular file and could not be moved aside: " + why;
            return Lock::unavailable;
        }
        log_player(lockFile, ": not a regular file, moved aside to ", aside);
        fd = open_lock_file(notAFile, reason);
    }
    if (fd < 0) {
        return Lock::unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return Lock::inUse;
        }
        reason = system_reason(error);
        return Lock::unavailable;
    }
    reason.clear();
    lockFd_ = fd;
    remove_stale_temporaries();
    return Lock::held;
}

void DiskFiles::remove_stale_temporaries()
{
    // Only while the lock is held: no other instance can be writing one of them.
    DIR* dir = ::opendir(directory_.c_str());
    if (dir == nullptr) {
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat info {};
        if (is_temporary_name(name) && ::lstat(path_of(name).c_str(), &info) == 0 &&
            (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))) {
            stale.push_back(name);
        }
    }
    ::closedir(dir);
    for (const std::string& name : stale) {
        ::unlink(path_of(name).c_str());
    }
}

} // namespace vornisk
