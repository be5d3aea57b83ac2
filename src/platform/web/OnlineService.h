// The game's connection to its event server: ready when a valid base address is set (an http or
// https URL without user information, ending in "/" once set), and the server's clock. The clock
// is the last seen response's Date header plus the monotonic time since, so a wrong system clock
// does not move countdowns; before any response it is the system clock. A fixed time (hooks and
// tests) replaces both.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace dojo::platform {

class OnlineService {
 public:
  // False (and nothing changes) for an address that is not http or https or names a user.
  bool setBaseUrl(std::string url);
  const std::string& baseUrl() const { return baseUrl_; }
  bool ready() const { return !baseUrl_.empty(); }
  // The base joined with a name: the name is not checked here.
  std::string address(const std::string& name) const { return baseUrl_ + name; }

  void noteServerDate(std::int64_t unixSeconds);
  void fixTime(std::int64_t unixSeconds) { fixed_ = unixSeconds; }
  // Unix seconds.
  std::int64_t serverTime() const;

 private:
  std::string baseUrl_;
  std::optional<std::int64_t> fixed_;
  std::optional<std::int64_t> serverDate_;
  std::chrono::steady_clock::time_point seenAt_;
};

}  // namespace dojo::platform
