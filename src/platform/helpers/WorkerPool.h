// A small pool of threads that runs queued jobs. With one thread, jobs run one at a time in
// the order queued. Any thread may submit; destroying the pool runs what is queued, then joins.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace dojo::platform {

class WorkerPool {
 public:
  // 0 threads: one per hardware thread (at least one).
  explicit WorkerPool(std::size_t threadCount = 0);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // An exception escaping a job is logged; the pool goes on.
  void submit(std::function<void()> job);
  // Blocks until every job submitted so far has ended.
  void waitAll();
  // Drops the jobs not yet started; returns how many were dropped.
  std::size_t cancelPending();
  // Jobs queued or running.
  std::size_t pending() const;
  std::size_t threadCount() const { return threads_.size(); }

 private:
  void work();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> queue_;
  std::size_t running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace dojo::platform
