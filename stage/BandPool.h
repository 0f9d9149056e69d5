#pragma once
// A few worker threads, made once, that run the bands of one pixel pass together: the caller
// runs the first band itself and returns when every band is done. Meant for pure pixel work
// (fills, image compositions, clearing) over horizontal bands of one image, and for jobs that
// lay out and draw texts of their own (Qt keeps fonts per thread: a worker's font engines are
// its own, and stay set up for its next jobs while the pool lives). Worker i runs band i of
// every run.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace stage {

class BandPool {
public:
    // Up to `bands` bands at once (the caller's and bands - 1 workers), the workers made on the
    // first run that needs them.
    explicit BandPool(int bands);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    int bands() const { return bands_; }
    // Runs job(0) .. job(n - 1), n at most bands(), and waits for all of them.
    void run(int n, const std::function<void(int)>& job);

private:
    void work(int index);

    const int bands_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable start_, done_;
    const std::function<void(int)>* job_ = nullptr;
    int count_ = 0;      // bands in the current run
    int pending_ = 0;    // workers' bands not yet done
    unsigned round_ = 0; // bumped for each run, so a worker runs each once
    bool stop_ = false;
};

} // namespace stage
