/*
 * Runs the parts of one job on waiting threads and on the calling thread. forEach publishes the
 * job under mutex_ and wakes the workers; they and the caller then draw indexes from next_ in
 * runParts until it reaches count_. busy_ counts the threads inside, and the one that brings it to
 * zero wakes forEach, which rethrows the first failure.
 */
#include "common/WorkerPool.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace common {

WorkerPool& WorkerPool::shared()
{
    // An unknown core count comes as 0 and is clamped to 1, which leaves no threads here: the
    // caller then runs each part itself.
    static WorkerPool pool(std::clamp(std::thread::hardware_concurrency(), 1u, 8u) - 1);
    return pool;
}

WorkerPool::WorkerPool(unsigned threads)
{
    threads_.reserve(threads);
    try {
        for (unsigned k = 0; k < threads; ++k)
            threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // The system has no more threads to give: work with those started.
    }
}

WorkerPool::~WorkerPool()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void WorkerPool::forEach(std::size_t count, const std::function<void(std::size_t)>& part)
{
    if (count == 0)
        return;
    const std::lock_guard<std::mutex> caller(callers_);
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        part_ = &part;
        count_ = count;
        next_ = 0;
        failure_ = nullptr;
        ++job_;
        ++busy_; // the caller
    }
    if (count > 1)
        wake_.notify_all();
    runParts();
    std::unique_lock<std::mutex> lock(mutex_);
    // The caller may find no part left while workers still run theirs; returning now would end the
    // life of the function they use.
    done_.wait(lock, [this] { return busy_ == 0; });
    part_ = nullptr;
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

// Takes parts until none is left, then leaves the job.
void WorkerPool::runParts()
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (next_ < count_) {
        const std::size_t i = next_++;
        const auto* part = part_;
        lock.unlock();
        try {
            (*part)(i);
        } catch (...) {
            lock.lock();
            if (!failure_)
                failure_ = std::current_exception();
            next_ = count_; // the rest is not started
            continue;
        }
        lock.lock();
    }
    if (--busy_ == 0)
        done_.notify_all();
}

void WorkerPool::work()
{
    unsigned long long seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // A worker that wakes after the last part was taken sleeps on instead of joining a spent
        // job.
        wake_.wait(lock, [&] { return stopping_ || (job_ != seen && next_ < count_); });
        if (stopping_)
            return;
        seen = job_;
        ++busy_;
        lock.unlock();
        runParts();
        lock.lock();
    }
}

} // namespace common
