#pragma once
// A few threads kept for the program's life, for work that the user waits on
// and that splits into independent parts (the summaries and envelopes of a
// long record's traces). Starting threads for each such pass would cost as
// much as the pass itself; these wait for work instead.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace common {

class WorkerPool
{
public:
    // The program's pool: one thread fewer than the processor's cores, at
    // most seven, so that with the caller eight parts run at once.
    static WorkerPool& shared();

    explicit WorkerPool(unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Runs part(i) for every i below count, on the pool's threads and the
    // caller's, and returns when all are done. An exception of a part is
    // thrown here once the others have finished. One caller at a time; a
    // part must not call forEach itself.
    void forEach(std::size_t count, const std::function<void(std::size_t)>& part);

    unsigned threads() const { return static_cast<unsigned>(threads_.size()); }

private:
    void work();
    void runParts();

    std::mutex callers_; // one job at a time
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
    unsigned long long job_ = 0; // counts the jobs started
    const std::function<void(std::size_t)>* part_ = nullptr;
    std::size_t count_ = 0;
    std::size_t next_ = 0; // the next part to take
    std::size_t busy_ = 0; // threads inside the job
    std::exception_ptr failure_;
};

} // namespace common
