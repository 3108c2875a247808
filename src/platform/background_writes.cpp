// The writer thread of whole-file writes.
#include "platform/background_writes.hpp"

#include <algorithm>
#include <system_error>

#include "core/build_kind.hpp"

namespace vornisk {

BackgroundWrites::BackgroundWrites(WriteFunction write) : write_(std::move(write)) {}

BackgroundWrites::~BackgroundWrites()
{
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        stopping_ = true;
    }
    work_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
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
        if (threaded && !thread_.joinable()) {
            try {
                thread_ = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                threaded = false;
            }
        }
    }
    if (!threaded) {
        // No thread to be had (or none in this build): the write is made here, as a plain
        // replace would be.
        drop_and_write_here(name);
        return;
    }
    work_.notify_one();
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

bool BackgroundWrites::busy_with(const std::string& name)
{
    return running_ == name || find_waiting(name) != waiting_.end();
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
    done_.wait(hold, [&] { return running_ != name; });
}

void BackgroundWrites::finish()
{
    std::unique_lock<std::mutex> hold(mutex_);
    done_.wait(hold, [&] { return waiting_.empty() && !running_; });
}

void BackgroundWrites::run()
{
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
        work_.wait(hold, [&] { return stopping_ || !waiting_.empty(); });
        // What is still waiting is written before the thread ends.
        if (waiting_.empty()) {
            return;
        }
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        running_ = job.name;
        hold.unlock();
        write_(job.name, job.content);
        job = Job{};
        hold.lock();
        running_.reset();
        done_.notify_all();
    }
}

} // namespace vornisk
