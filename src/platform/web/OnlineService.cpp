/*
 * Holds the server's base address and estimates the server's current time.
 */
#include "platform/web/OnlineService.h"

#include "platform/web/WebClient.h"

namespace dojo::platform {

bool OnlineService::setBaseUrl(std::string url) {
  if (!isWebUrl(url)) return false;
  // The check above guarantees a non-empty string, so back() is valid.
  if (url.back() != '/') url += '/';
  // A query or fragment would swallow the file names joined to the base.
  if (url.find_first_of("?#") != std::string::npos) return false;
  baseUrl_ = std::move(url);
  return true;
}

void OnlineService::noteServerDate(std::int64_t unixSeconds) {
  serverDate_ = unixSeconds;
  // The two values belong together: serverTime() adds the time since this instant. A date of 1000
  // noted 90 seconds ago reads as 1090.
  seenAt_ = std::chrono::steady_clock::now();
}

std::int64_t OnlineService::serverTime() const {
  if (fixed_) return *fixed_;
  if (serverDate_) {
    const auto since = std::chrono::steady_clock::now() - seenAt_;
    return *serverDate_ + std::chrono::duration_cast<std::chrono::seconds>(since).count();
  }
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace dojo::platform
