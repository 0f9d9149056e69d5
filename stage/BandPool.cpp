/*
 * Splits one job between the calling thread and lazily started workers. run() publishes the job
 * under the mutex as a new round, does band 0 itself, then sleeps until the last participating
 * worker brings pending_ to zero.
 */
#include "stage/BandPool.h"

#include <algorithm>

namespace stage {

BandPool::BandPool(int bands) : bands_(std::max(bands, 1)) {}

BandPool::~BandPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    start_.notify_all();
    for (auto& w : workers_) w.join();
}

void BandPool::run(int n, const std::function<void(int)>& job) {
    n = std::clamp(n, 1, bands_);
    if (n == 1) {
        job(0);
        return;
    }
    while (int(workers_.size()) < bands_ - 1) {
        const int index = int(workers_.size()) + 1;
        workers_.emplace_back([this, index] { work(index); });
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = &job;
        count_ = n;
        pending_ = n - 1;
        ++round_;
    }
    start_.notify_all();
    job(0);
    std::unique_lock<std::mutex> lock(mutex_);
    // job_ points at the caller's own function object, so returning earlier could leave a worker
    // calling a dead one.
    done_.wait(lock, [this] { return pending_ == 0; });
    job_ = nullptr;
}

// Worker `index` runs band `index` of each run that has that many.
void BandPool::work(int index) {
    unsigned seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        start_.wait(lock, [&] { return stop_ || round_ != seen; });
        if (stop_) return;
        seen = round_;
        // With 4 bands and n = 2, workers 2 and 3 wake too; pending_ doesn't count them, so they
        // go back to waiting.
        if (index >= count_) continue;
        const std::function<void(int)>* job = job_;
        lock.unlock();
        (*job)(index);
        lock.lock();
        if (--pending_ == 0) done_.notify_one();
    }
}

} // namespace stage
