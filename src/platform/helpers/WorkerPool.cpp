/*
 * Threads take jobs from one queue in work(). mutex_ guards the queue, the running count and the
 * stop flag; wake_ signals the threads and idle_ signals waitAll. Jobs run with the mutex
 * released, so a job may submit more, but one that calls waitAll would wait for itself, as it
 * counts as running.
 */
#include "platform/helpers/WorkerPool.h"

#include <algorithm>

#include "platform/helpers/WorkerJob.h"

namespace dojo::platform {

WorkerPool::WorkerPool(std::size_t threadCount) {
  if (threadCount == 0) threadCount = std::max(1u, std::thread::hardware_concurrency());
  threads_.reserve(threadCount);
  for (std::size_t i = 0; i < threadCount; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  {
    // Set under the mutex so that a thread between its test and its sleep cannot miss the wake-up.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void WorkerPool::submit(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void WorkerPool::waitAll() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

std::size_t WorkerPool::cancelPending() {
  std::size_t dropped = 0;
  {
    std::lock_guard lock(mutex_);
    dropped = queue_.size();
    queue_.clear();
  }
  // Emptying the queue may be what waitAll was waiting for; if a job still runs, the waiter goes
  // back to sleep.
  idle_.notify_all();
  return dropped;
}

std::size_t WorkerPool::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + running_;
}

void WorkerPool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // Stopping still drains the queue: a queued job's owner may be waiting on its result.
    if (queue_.empty()) return;
    std::function<void()> job = std::move(queue_.front());
    queue_.pop_front();
    // Counted under the same lock as the pop, so pending and waitAll see the job as either queued
    // or running.
    ++running_;
    lock.unlock();
    runWorkerJob(job, "worker pool");
    lock.lock();
    --running_;
    if (queue_.empty() && running_ == 0) idle_.notify_all();
  }
}

}  // namespace dojo::platform
