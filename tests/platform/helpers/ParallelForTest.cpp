/*
 * Checks that a loop spread over threads runs each index once, really uses the requested threads
 * along with the calling one, and passes an exception from the body back to the caller.
 */
#include "platform/helpers/ParallelFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace dojo::platform {
namespace {

TEST(ParallelFor, EveryIndexRunsOnceWhateverTheThreadCount) {
  for (std::size_t threads : {0u, 1u, 3u, 64u}) {
    for (std::size_t count : {0u, 1u, 5u, 1000u}) {
      std::vector<int> runs(count, 0);
      // The counts need no lock because each index touches only its own element. The table
      // includes zero threads, zero indices and more threads than indices.
      parallelFor(count, threads, [&](std::size_t i) { ++runs[i]; });
      EXPECT_EQ(std::count(runs.begin(), runs.end(), 1), std::ptrdiff_t(count))
          << count << " indices on " << threads << " threads";
    }
  }
}

TEST(ParallelFor, UsesSeveralThreadsIncludingTheCaller) {
  std::mutex mutex;
  std::set<std::thread::id> seen;
  std::atomic<int> waiting{0};
  // Each of the first four calls waits until four are running at once: that holds only if four
  // threads take part.
  parallelFor(4, 4, [&](std::size_t) {
    {
      // The lock is released before the wait below; if it were held, the other threads could not
      // register and the count would never reach four.
      std::lock_guard lock(mutex);
      seen.insert(std::this_thread::get_id());
    }
    ++waiting;
    while (waiting.load() < 4) std::this_thread::yield();
  });
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen.count(std::this_thread::get_id()), 1u);
}

TEST(ParallelFor, AFailingBodyIsRethrownToTheCaller) {
  for (std::size_t threads : {1u, 4u}) {
    try {
      parallelFor(200, threads, [&](std::size_t i) {
        if (i == 3) throw std::runtime_error("slice 3");
      });
      // Reached only when parallelFor returns normally, which would mean the exception was lost.
      ADD_FAILURE() << "nothing was thrown on " << threads << " threads";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "slice 3");
    }
  }
}

}  // namespace
}  // namespace dojo::platform
