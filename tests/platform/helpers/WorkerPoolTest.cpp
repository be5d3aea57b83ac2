/*
 * Checks a job pool and its single-thread building block by letting jobs write to counters, flags
 * and a vector owned by the test. Where a test must look at work in progress, a job spins on an
 * atomic flag until the test releases it, so the outcome does not hang on sleep times. Results are
 * read after waitAll, join or the pool's destructor.
 */
#include "platform/helpers/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>

#include "platform/helpers/Log.h"
#include "platform/helpers/WorkerThread.h"

namespace dojo::platform {
namespace {

TEST(WorkerPool, RunsEveryJobAndWaitsForAll) {
  WorkerPool pool(4);
  std::atomic<int> sum{0};
  // The sum is 1000 * 1001 / 2 = 500500, so a lost or doubled job shows.
  for (int i = 1; i <= 1000; ++i) pool.submit([&sum, i] { sum += i; });
  pool.waitAll();
  EXPECT_EQ(sum.load(), 500500);
  EXPECT_EQ(pool.pending(), 0u);
}

TEST(WorkerPool, OneThreadKeepsTheOrderAndFailingJobsDoNotStopIt) {
  // Needs no lock: one worker writes it, and it is read after the pool's scope has ended.
  std::vector<int> order;
  log::startCapture();
  {
    WorkerPool pool(1);
    for (int i = 0; i < 50; ++i) {
      pool.submit([&order, i] {
        if (i == 10) throw std::runtime_error("bad window");
        order.push_back(i);
      });
    }
    // The destructor runs what is still queued before joining.
  }
  log::stopCapture();
  ASSERT_EQ(order.size(), 49u);
  for (std::size_t k = 1; k < order.size(); ++k) EXPECT_LT(order[k - 1], order[k]);
  EXPECT_TRUE(log::capturedContains("bad window"));
}

TEST(WorkerPool, CancelPendingDropsOnlyQueuedJobs) {
  WorkerPool pool(1);
  std::atomic<bool> release{false};
  std::atomic<int> ran{0};
  pool.submit([&] {
    while (!release) std::this_thread::yield();
    ++ran;
  });
  for (int i = 0; i < 5; ++i) pool.submit([&] { ++ran; });
  while (pool.pending() != 6) std::this_thread::yield();
  // The first job may not have started yet; what is dropped is whatever still waits.
  const std::size_t dropped = pool.cancelPending();
  release = true;
  pool.waitAll();
  // If the first job had started, 1 ran and 5 were dropped; if not, 0 ran and 6 were dropped.
  EXPECT_EQ(ran.load() + static_cast<int>(dropped), 6);
  EXPECT_GE(dropped, 5u);
}

TEST(WorkerThread, IsAliveUntilItsJobEnds) {
  WorkerThread worker;
  EXPECT_FALSE(worker.isAlive());
  std::atomic<bool> release{false};
  worker.start([&] {
    while (!release) std::this_thread::yield();
  });
  EXPECT_TRUE(worker.isAlive());
  release = true;
  while (worker.isAlive()) std::this_thread::yield();
  worker.join();
  // A plain int is enough because join orders the write before the read.
  int value = 0;
  worker.start([&] { value = 7; });
  worker.join();
  EXPECT_EQ(value, 7);
}

}  // namespace
}  // namespace dojo::platform
