/*
 * Calls the job and turns what it throws into an error line led by `where`; the catch-all covers
 * thrown values not derived from std::exception.
 */
#include "platform/helpers/WorkerJob.h"

#include <exception>
#include <string>

#include "platform/helpers/Log.h"

namespace dojo::platform {

void runWorkerJob(const std::function<void()>& job, std::string_view where) {
  try {
    job();
  } catch (const std::exception& e) {
    log::error(std::string(where) + ": job failed: " + e.what());
  } catch (...) {
    log::error(std::string(where) + ": job failed with an unknown exception");
  }
}

}  // namespace dojo::platform
