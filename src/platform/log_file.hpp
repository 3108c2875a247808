// The log file of the data directory: this run's lines in vornisk.log, the run before's in
// vornisk.log.1, each bounded in size.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>

namespace vornisk {

class LogFile {
public:
    static constexpr const char* fileName = "vornisk.log";
    static constexpr const char* olderName = "vornisk.log.1";
    // Past this the file takes no more lines; one closing line says so.
    static constexpr std::size_t defaultMaxBytes = std::size_t{1} << 20;

    explicit LogFile(std::size_t maxBytes = defaultMaxBytes) : maxBytes_(maxBytes) {}
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Moves the last run's file to vornisk.log.1 and starts a new one; call it only while
    // holding the data directory's lock. False when no file could be made; `reason` says
    // what went wrong, also when the file opened but the last run's could not be kept.
    bool open(const std::string& directory, std::string& reason);
    void write(const std::string& line);

private:
    std::mutex mutex_;
    std::size_t maxBytes_;
    std::size_t written_ = 0;
    int fd_ = -1;
    bool full_ = false;
};

} // namespace vornisk
