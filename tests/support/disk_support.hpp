// Real folders for the file tests: a fresh one per test, its entries and bytes, and system
// calls that fail on demand.
#pragma once

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include <vector>

#include "core/log.hpp"
#include "platform/disk_files.hpp"

namespace vornisk::test {

class TempDir {
public:
    explicit TempDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() /
               ("vornisk-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++)))
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path operator/(const std::string& name) const { return path / name; }

    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path / name, std::ios::binary) << bytes;
    }
    // The file's bytes; "(none)" when there is no regular file of that name.
    std::string bytes(const std::string& name) const
    {
        std::error_code error;
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path / name, error))) {
            return "(none)";
        }
        std::ifstream in(path / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::set<std::string> entries() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    std::filesystem::path path;

private:
    static int& counter()
    {
        static int n = 0;
        return n;
    }
};

// The log lines written while it lives.
struct LogLines {
    LogLines()
    {
        log_set_sink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogLines() { log_set_sink([](const std::string&) {}); }
    std::vector<std::string> lines;
};

// Counts the open, write, sync and rename calls and fails the one numbered failAt (from 1)
// with `error`; opens of deniedPath fail with EACCES, as for a file without permission.
class FailingCalls : public SystemCalls {
public:
    int failAt = 0;
    int error = EIO;
    std::atomic<int> calls{0};
    // Writes take at most this many bytes each when set, so that a save makes several.
    std::size_t maxWrite = 0;
    std::string deniedPath;
    // Renames onto this path fail with `error`, as on a full or failing disk.
    std::string failRenameTo;

    int open(const char* path, int flags, mode_t mode) override
    {
        if (!deniedPath.empty() && deniedPath == path) {
            errno = EACCES;
            return -1;
        }
        return fail_now() ? -1 : SystemCalls::open(path, flags, mode);
    }
    ssize_t write(int fd, const void* data, std::size_t size) override
    {
        return fail_now() ? -1 : SystemCalls::write(fd, data, maxWrite > 0 && size > maxWrite ? maxWrite : size);
    }
    int fsync(int fd) override { return fail_now() ? -1 : SystemCalls::fsync(fd); }
    int rename(const char* from, const char* to) override
    {
        if (!failRenameTo.empty() && failRenameTo == to) {
            errno = error;
            return -1;
        }
        return fail_now() ? -1 : SystemCalls::rename(from, to);
    }

private:
    bool fail_now()
    {
        if (++calls == failAt) {
            errno = error;
            return true;
        }
        return false;
    }
};

// The platform's files are `files` while it lives.
class InstalledFiles {
public:
    explicit InstalledFiles(Files& files)
    {
        Platform installed = before_;
        installed.files = &files;
        platform_install(installed);
    }
    ~InstalledFiles() { platform_install(before_); }
    InstalledFiles(const InstalledFiles&) = delete;
    InstalledFiles& operator=(const InstalledFiles&) = delete;

private:
    const Platform before_ = platform();
};

// Holds the file syncs of other threads (the files' writer threads) while shut, so that a test
// knows which background write runs and which waits; writes made on the test's own thread
// pass at once. Given a file name, it holds only the syncs of that file's writes.
class HeldSyncs : public SystemCalls {
public:
    HeldSyncs() = default;
    explicit HeldSyncs(std::string onlyFile) : onlyFile_(std::move(onlyFile)) {}

    int open(const char* path, int flags, mode_t mode) override
    {
        const int fd = SystemCalls::open(path, flags, mode);
        if (fd >= 0) {
            const std::lock_guard<std::mutex> hold(mutex_);
            paths_[fd] = std::filesystem::path(path).filename().string();
        }
        return fd;
    }
    int fsync(int fd) override
    {
        if (std::this_thread::get_id() != maker_ && holds(fd)) {
            std::unique_lock<std::mutex> hold(mutex_);
            ++held_;
            changed_.notify_all();
            changed_.wait(hold, [&] { return open_; });
        }
        return SystemCalls::fsync(fd);
    }
    // Returns once a background write waits at its sync.
    void wait_for_a_held_sync()
    {
        std::unique_lock<std::mutex> hold(mutex_);
        changed_.wait(hold, [&] { return held_ > 0; });
    }
    void let_through()
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    bool holds(int fd)
    {
        if (onlyFile_.empty()) {
            return true;
        }
        // A write goes through "NAME.tmp-XXXXXX".
        const std::lock_guard<std::mutex> hold(mutex_);
        const auto found = paths_.find(fd);
        return found != paths_.end() && found->second.starts_with(onlyFile_ + ".");
    }

    const std::thread::id maker_ = std::this_thread::get_id();
    const std::string onlyFile_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<int, std::string> paths_;
    int held_ = 0;
    bool open_ = false;
};

} // namespace vornisk::test
