// One background thread running one job, polled by its owner ("is it still alive?") from the
// main thread. Destroying a WorkerThread waits for its job to end.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace dojo::platform {

class WorkerThread {
 public:
  WorkerThread() = default;
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Starts `job` on a new thread; a job still running from before is waited for first.
  // An exception escaping the job is logged and ends it.
  void start(std::function<void()> job);
  bool isAlive() const { return alive_.load(std::memory_order_acquire); }
  void join();

 private:
  std::thread thread_;
  std::atomic<bool> alive_{false};
};

}  // namespace dojo::platform
