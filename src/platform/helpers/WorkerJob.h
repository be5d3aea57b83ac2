// Runs a job on a worker thread so that an escaping exception is logged instead of ending
// the program. Shared by WorkerThread and WorkerPool.
#pragma once

#include <functional>
#include <string_view>

namespace dojo::platform {

void runWorkerJob(const std::function<void()>& job, std::string_view where);

}  // namespace dojo::platform
