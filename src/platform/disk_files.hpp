// Files in a directory on disk: bounded reads, crash-safe writes, the lock of one instance.
#pragma once

#include <cstdint>
#include <mutex>
#include <random>
#include <string>

#include <sys/types.h>

#include "platform/background_writes.hpp"
#include "platform/platform.hpp"

namespace vornisk {

// The system calls a write goes through, so that tests can make any of them fail.
class SystemCalls {
public:
    virtual ~SystemCalls() = default;
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t write(int fd, const void* data, std::size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
};

// The whole regular file at any path, refused without waiting when it is a FIFO, a device
// or a directory, or larger than maxBytes.
FileRead load_regular_file(const std::string& path, std::size_t maxBytes);

class DiskFiles : public Files {
public:
    explicit DiskFiles(std::string directory);
    ~DiskFiles() override;
    DiskFiles(const DiskFiles&) = delete;
    DiskFiles& operator=(const DiskFiles&) = delete;

    FileRead load(const std::string& name, std::size_t maxBytes) const override;
    FileRead load_chunks(const std::string& name, std::size_t maxBytes,
                         const std::function<bool(std::string_view)>& chunk) const override;
    bool replace(const std::string& name, const std::string& content) override;
    // On the writer thread: the sync of the file and of its directory leaves the caller's.
    bool replace_in_background(const std::string& name, std::function<std::string()> content) override;
    void finish_writes() override;
    bool remove(const std::string& name) override;
    bool exists(const std::string& name) const override;
    std::string keep_aside(const std::string& name, std::string& reason) override;
    std::string data_dir() const override { return directory_; }
    // Called after each change of a file here (written, removed, set aside), on the thread
    // that made it: the web build then copies the directory to the browser's storage.
    void set_on_change(std::function<void()> hook) { onChange_ = std::move(hook); }

    enum class Lock { held, inUse, unavailable };
    // Takes the exclusive lock of the data directory (an advisory lock on "vornisk.lock"),
    // held until this object goes; once held, removes the temporary files that an earlier run
    // left behind. A directory, link or other entry in place of the lock file is moved aside
    // first (as a damaged file is), so that it cannot leave every instance unlocked.
    // inUse: another instance holds it. unavailable: no lock could be made (`reason` says
    // why); the files still work.
    Lock lock(std::string& reason);
    static constexpr const char* lockFile = "vornisk.lock";

    // Temporary files are NAME.tmp-XXXXXX; true for such a name (and the fixed names of earlier versions).
    static bool is_temporary_name(const std::string& name);

    // Tests route the writes through failing calls; nullptr restores the real ones. Writes
    // still waiting end first, through the calls they were handed to.
    void set_system_calls(SystemCalls* calls);

private:
    // Where a write of a name lands: the entry in the data directory, or the regular file that
    // a link there leads to (its directory, its file name and its permissions; mode -1 for the
    // entry itself). False, with one log line, for a link to nothing or to no regular file.
    struct WriteTarget {
        std::string path;
        std::string directory;
        std::string name;
        int mode = -1;
    };
    bool write_target(const std::string& name, WriteTarget& target) const;
    std::string path_of(const std::string& name) const;
    void remove_stale_temporaries();
    // The lock file opened for locking (read-only when it cannot be written), or -1 with
    // `reason`; `notAFile` when something else stands in its place.
    int open_lock_file(bool& notAFile, std::string& reason);
    // The fd of the opened file, or -1 with `file` saying why it was refused.
    int open_for_reading(const std::string& name, std::size_t maxBytes, FileRead& file, std::size_t& size) const;
    std::string temporary_name(const std::string& name);
    // The crash-safe replace itself, on whichever thread writes.
    bool write_now(const std::string& name, const std::string& content);

    void changed() const
    {
        if (onChange_) {
            onChange_();
        }
    }

    std::string directory_;
    std::function<void()> onChange_;
    SystemCalls* calls_;
    int lockFd_ = -1;
    // Saves may come from more than one thread; each draws its own temporary name.
    std::mutex namesMutex_;
    std::mt19937_64 names_;
    // Last: its thread uses the members above until it ends. Reads wait on it too.
    mutable BackgroundWrites background_;
};

} // namespace vornisk
