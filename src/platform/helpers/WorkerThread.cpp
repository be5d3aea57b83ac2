/*
 * Runs one job at a time on its own thread. The previous thread is joined before a new one is
 * assigned, since assigning over a joinable std::thread ends the program.
 */
#include "platform/helpers/WorkerThread.h"

#include "platform/helpers/WorkerJob.h"

namespace dojo::platform {

WorkerThread::~WorkerThread() { join(); }

void WorkerThread::start(std::function<void()> job) {
  join();
  // Set before the thread exists; set afterwards, it could overwrite the false of a job that had
  // already finished.
  alive_.store(true, std::memory_order_release);
  thread_ = std::thread([this, job = std::move(job)] {
    runWorkerJob(job, "worker thread");
    alive_.store(false, std::memory_order_release);
  });
}

void WorkerThread::join() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace dojo::platform
