// Runs headless frames until a condition holds, for waits on a worker thread (the analysis
// pass). Frames are paced and the wait is bounded by wall time, not by a frame count: on a
// loaded machine unpaced frames can run out any frame budget before the worker has finished.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace dojo::test {

inline bool runFramesUntil(const std::function<void()>& frame, const std::function<bool()>& done,
                           std::chrono::seconds limit = std::chrono::seconds(120)) {
  const auto start = std::chrono::steady_clock::now();
  while (!done()) {
    if (std::chrono::steady_clock::now() - start > limit) return false;
    frame();
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

}  // namespace dojo::test
