// The writer threads of whole-file writes.
#include "platform/background_writes.hpp"

#include <algorithm>
#include <system_error>

#include "core/build_kind.hpp"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace vornisk {

BackgroundWrites::BackgroundWrites(WriteFunction write) : write_(std::move(write)) {}

BackgroundWrites::~BackgroundWrites()
{
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void BackgroundWrites::write(const std::string& name, Content content)
{
    bool threaded = threadsAvailable;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        const auto same = find_waiting(name);
        if (same != waiting_.end()) {
            same->content.swap(content);
        } else {
            waiting_.push_back(Job{name, std::move(content)});
        }
        // A thread for each file under way, so that none waits for another's syncs.
        if (threaded && threads_.size() < std::min(maxThreads, files_under_way())) {
            try {
                threads_.emplace_back([this] { run(); });
            } catch (const std::system_error&) {
                // The threads there are write it; without any, it is written below.
            }
        }
        threaded = !threads_.empty();
    }
    if (!threaded) {
        // No thread to be had (or none in this build): the write is made here, as a plain
        // replace would be.
        drop_and_write_here(name);
        return;
    }
    work_.notify_all();
    // The superseded content, if any, is freed here, outside the lock.
}

void BackgroundWrites::drop_and_write_here(const std::string& name)
{
    Job job;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        const auto same = find_waiting(name);
        if (same == waiting_.end()) {
            return;
        }
        job = std::move(*same);
        waiting_.erase(same);
    }
    write_(job.name, job.content);
}

std::deque<BackgroundWrites::Job>::iterator BackgroundWrites::find_waiting(const std::string& name)
{
    return std::find_if(waiting_.begin(), waiting_.end(), [&](const Job& job) { return job.name == name; });
}

std::deque<BackgroundWrites::Job>::iterator BackgroundWrites::find_free()
{
    return std::find_if(waiting_.begin(), waiting_.end(), [&](const Job& job) { return !is_running(job.name); });
}

std::size_t BackgroundWrites::files_under_way() const
{
    // At most one job waits per name.
    return running_.size() + static_cast<std::size_t>(std::count_if(waiting_.begin(), waiting_.end(), [&](const Job& job) {
               return !is_running(job.name);
           }));
}

bool BackgroundWrites::is_running(const std::string& name) const
{
    return std::find(running_.begin(), running_.end(), name) != running_.end();
}

bool BackgroundWrites::busy_with(const std::string& name)
{
    return is_running(name) || find_waiting(name) != waiting_.end();
}

void BackgroundWrites::settle(const std::string& name)
{
    std::unique_lock<std::mutex> hold(mutex_);
    done_.wait(hold, [&] { return !busy_with(name); });
}

void BackgroundWrites::drop(const std::string& name)
{
    Job dropped;
    std::unique_lock<std::mutex> hold(mutex_);
    const auto same = find_waiting(name);
    if (same != waiting_.end()) {
        dropped = std::move(*same);
        waiting_.erase(same);
    }
    done_.wait(hold, [&] { return !is_running(name); });
}

void BackgroundWrites::finish()
{
    std::unique_lock<std::mutex> hold(mutex_);
    done_.wait(hold, [&] { return waiting_.empty() && running_.empty(); });
}

void BackgroundWrites::run()
{
#if defined(__linux__)
    // A batch thread: woken by the frame's thread, it does not take that thread's core from
    // it before the frame ends, and it yields to it when they share one.
    sched_param batch{};
    batch.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
#endif
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
        auto next = waiting_.end();
        // What is still waiting is written before the threads end; a file another thread
        // writes waits for it.
        work_.wait(hold, [&] {
            next = find_free();
            return next != waiting_.end() || (stopping_ && waiting_.empty());
        });
        if (next == waiting_.end()) {
            return;
        }
        Job job = std::move(*next);
        waiting_.erase(next);
        running_.push_back(job.name);
        hold.unlock();
        write_(job.name, job.content);
        const std::string written = std::move(job.name);
        job = Job{};
        hold.lock();
        running_.erase(std::find(running_.begin(), running_.end(), written));
        done_.notify_all();
        // A write of the same file may have waited for this one.
        work_.notify_all();
    }
}

} // namespace vornisk
