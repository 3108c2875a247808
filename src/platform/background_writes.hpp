// Writes of whole files handed to writer threads, so that a save's sync never stalls a frame.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vornisk {

// Writer threads write the files handed over, oldest first, each file by one thread at a time,
// with at most one content waiting per name: a newer content for a name still waiting takes its
// place, so an older content never lands after a newer one. Different files are written side by
// side (a few threads, started as writes come in), so that a large save's syncs never hold up
// the settings. When this object goes, the threads write what is still waiting before they
// end: nothing handed over is lost. A build without threads (core/build_kind.hpp) makes each
// write at once, on the caller's thread.
class BackgroundWrites {
public:
    // What makes a file's bytes, called on the writer thread.
    using Content = std::function<std::string()>;
    // `write` makes the content and writes it, and reports its own failure. It runs on the
    // writer threads, for different names at the same time.
    using WriteFunction = std::function<void(const std::string& name, const Content& content)>;
    explicit BackgroundWrites(WriteFunction write);
    ~BackgroundWrites();
    BackgroundWrites(const BackgroundWrites&) = delete;
    BackgroundWrites& operator=(const BackgroundWrites&) = delete;

    // Hands the content over and returns at once.
    void write(const std::string& name, Content content);
    // Returns once no write of `name` waits or runs: the file is as the last one left it.
    void settle(const std::string& name);
    // Drops the content of `name` still waiting (a newer write or a removal supersedes it)
    // and returns once a write of it already running has ended.
    void drop(const std::string& name);
    // Returns once every write handed over has ended.
    void finish();

private:
    struct Job {
        std::string name;
        Content content;
    };
    void run();
    // Without a thread: takes the waiting write of `name` and makes it on this one.
    void drop_and_write_here(const std::string& name);
    // All with the mutex held.
    std::deque<Job>::iterator find_waiting(const std::string& name);
    // The oldest waiting write of a file that no thread is writing.
    std::deque<Job>::iterator find_free();
    bool is_running(const std::string& name) const;
    // The files being written or waiting to be.
    std::size_t files_under_way() const;
    bool busy_with(const std::string& name);

    // Enough for the game's few files to be written side by side.
    static constexpr std::size_t maxThreads = 4;

    WriteFunction write_;
    std::mutex mutex_;
    // The writers wait on `work_` for jobs; callers wait on `done_` for jobs to end.
    std::condition_variable work_;
    std::condition_variable done_;
    std::deque<Job> waiting_;
    // The names being written, one thread each.
    std::vector<std::string> running_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace vornisk
