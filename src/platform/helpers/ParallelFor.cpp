#include "platform/helpers/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace dojo::platform {

namespace {

// One running loop: its helpers and its caller take indices from `next` until none are left.
struct Loop {
  std::function<void()> work;
  std::size_t helping = 0;  // helpers inside work(), guarded by the pool's mutex
  bool closed = false;      // the caller is done: a helper arriving now leaves it alone
  std::condition_variable helpersLeft;
};

// Threads kept for loops. Starting a thread for every slice of every loop cost more than the
// work of a short loop (an analysis starts hundreds): helpers wait here between loops instead.
// A loop that asks for more helpers than are idle starts the missing ones, so a loop always gets
// the threads it asks for. Never destroyed: helpers may still wait on it while the program exits.
class HelperThreads {
 public:
  static HelperThreads& instance() {
    static HelperThreads* const helpers = new HelperThreads();
    return *helpers;
  }

  void run(const std::shared_ptr<Loop>& loop, std::size_t helpers) {
    {
      std::lock_guard lock(mutex_);
      for (std::size_t i = 0; i < helpers; ++i) queue_.push_back(loop);
      while (idle_ < queue_.size()) {
        ++idle_;
        std::thread([this] { serve(); }).detach();
      }
    }
    wake_.notify_all();
    loop->work();
    std::unique_lock lock(mutex_);
    loop->closed = true;
    std::erase(queue_, loop);
    loop->helpersLeft.wait(lock, [&] { return loop->helping == 0; });
  }

 private:
  void serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return !queue_.empty(); });
      const std::shared_ptr<Loop> loop = std::move(queue_.front());
      queue_.pop_front();
      if (loop->closed) continue;
      --idle_;
      ++loop->helping;
      lock.unlock();
      loop->work();
      lock.lock();
      ++idle_;
      if (--loop->helping == 0) loop->helpersLeft.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Loop>> queue_;
  std::size_t idle_ = 0;  // helpers waiting or about to wait for a loop
};

}  // namespace

void parallelFor(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& body) {
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = std::min(threads, count);
  if (threads <= 1) {
    for (std::size_t i = 0; i < count; ++i) body(i);
    return;
  }

  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr firstError;
  std::mutex errorMutex;
  auto loop = std::make_shared<Loop>();
  loop->work = [&] {
    for (std::size_t i = next++; i < count && !failed; i = next++) {
      try {
        body(i);
      } catch (...) {
        std::lock_guard lock(errorMutex);
        if (!firstError) firstError = std::current_exception();
        failed = true;
      }
    }
  };
  HelperThreads::instance().run(loop, threads - 1);
  if (firstError) std::rethrow_exception(firstError);
}

}  // namespace dojo::platform
