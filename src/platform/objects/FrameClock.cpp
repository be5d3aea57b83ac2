/*
 * Reads the standard monotonic clock as seconds in a double, and puts the calling thread to sleep
 * for positive durations.
 */
#include "platform/objects/FrameClock.h"

#include <chrono>
#include <thread>

namespace dojo::platform {

double SteadyClock::now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::sleep(double seconds) {
  if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace dojo::platform
