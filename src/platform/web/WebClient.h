// Text fetched by URL on a thread of its own, for the owner to poll each frame (a sequence waits
// while `done()` is false). Only http and https are spoken, after redirects too (at most three);
// TLS peers and host names are always verified. Connecting may take 5 s, the transfer may stall
// 10 s without a byte and last 20 s in all; a body larger than the byte cap (checked early on
// Content-Length, then on the decoded bytes) fails, as does any status outside 200-299.
// Dropping the last handle cancels the transfer; the thread ends on its own soon after.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace dojo::platform {

struct WebLimits {
  double connectSeconds = 5;
  double stallSeconds = 10;  // without a single byte
  double totalSeconds = 20;
  std::size_t maxBytes = 1024 * 1024;
  int maxRedirects = 3;
};

struct WebResponse {
  std::string url;                         // as asked for
  long status = 0;                         // the last response's HTTP status, 0 when none came
  std::string body;                        // empty unless ok
  std::string error;                       // empty when ok: what went wrong, for the log
  std::optional<std::int64_t> serverDate;  // the response's Date header, Unix seconds
  bool ok() const { return error.empty(); }
};

class WebClient {
 public:
  // Starts at once. A URL that is not http or https fails without touching the network.
  static std::shared_ptr<WebClient> start(std::string url, WebLimits limits = {});
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  bool done() const;
  // The outcome once done() (before that, an empty response).
  WebResponse response() const;
  void cancel();

  struct State;

 private:
  explicit WebClient(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

// True for an absolute http or https URL without user information, spaces or control characters.
bool isWebUrl(const std::string& url);

}  // namespace dojo::platform
