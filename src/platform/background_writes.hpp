// Writes of whole files handed to one writer thread, so that a save's sync never stalls a frame.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace vornisk {

// One thread writes the files handed over, oldest first, with at most one content waiting per
// name: a newer content for a name still waiting takes its place, so an older content never
// lands after a newer one. The thread starts at the first write and, when this object goes,
// writes what is still waiting before it ends: nothing handed over is lost. A build without
// threads (core/build_kind.hpp) makes each write at once, on the caller's thread.
class BackgroundWrites {
public:
    // What makes a file's bytes, called on the writer thread.
    using Content = std::function<std::string()>;
    // `write` makes the content and writes it, and reports its own failure (it runs on the
    // writer thread).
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
    // Both with the mutex held.
    std::deque<Job>::iterator find_waiting(const std::string& name);
    bool busy_with(const std::string& name);

    WriteFunction write_;
    std::mutex mutex_;
    // The writer waits on `work_` for jobs; callers wait on `done_` for jobs to end.
    std::condition_variable work_;
    std::condition_variable done_;
    std::deque<Job> waiting_;
    std::optional<std::string> running_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace vornisk
