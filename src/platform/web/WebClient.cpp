/*
 * Fetches one web address on a detached thread with libcurl. start() creates a state shared by the
 * handle and the thread, and the caller polls done() and then takes response(). Cancelling sets a
 * flag that the progress callback reads, and the thread publishes its result under the mutex
 * before it raises the finished flag.
 */
#include "platform/web/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <thread>

namespace dojo::platform {

struct WebClient::State {
  std::string url;
  WebLimits limits;
  std::atomic<bool> cancelled{false};
  std::atomic<bool> finished{false};
  mutable std::mutex mutex;
  WebResponse response;  // written by the transfer thread before `finished`

  // From here on the fields are scratch space for the curl callbacks on the transfer thread.
  // Readers use the response instead.
  std::string body;
  std::optional<std::int64_t> date;
  bool tooLarge = false;
};

namespace {

// The static makes the global setup run once, even when several transfers start together, and
// before the first handle is created.
void initCurl() {
  static const bool ready = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)ready;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& state = *static_cast<WebClient::State*>(user);
  const std::size_t bytes = size * count;
  // Checked before appending, so the body never grows past the limit. With 90 of 100 bytes stored,
  // a block of 10 fits and one of 11 aborts.
  if (state.body.size() + bytes > state.limits.maxBytes) {
    state.tooLarge = true;
    return 0;  // aborts the transfer
  }
  state.body.append(data, bytes);
  return bytes;
}

// Called for one header line at a time, redirects included, so the last readable date wins. The
// name is compared in lower case because header names ignore case.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& state = *static_cast<WebClient::State*>(user);
  const std::size_t bytes = size * count;
  std::string line(data, bytes);
  if (line.size() > 5) {
    std::string name = line.substr(0, 5);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == "date:") {
      const time_t when = curl_getdate(line.substr(5).c_str(), nullptr);
      // curl_getdate gives -1 for text it cannot parse, and the earlier value is then kept.
      if (when >= 0) state.date = static_cast<std::int64_t>(when);
    }
  }
  return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A non-zero result makes curl abort the transfer.
  return static_cast<WebClient::State*>(user)->cancelled.load() ? 1 : 0;
}

void transfer(WebClient::State& state) {
  WebResponse result;
  result.url = state.url;
  initCurl();
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    result.error = "cannot start a transfer";
  } else {
    const auto ms = [](double seconds) { return static_cast<long>(seconds * 1000); };
    curl_easy_setopt(curl, CURLOPT_URL, state.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(state.limits.maxRedirects));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ms(state.limits.connectSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, ms(state.limits.totalSeconds));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Gives up after this many seconds below one byte per second. A setting of 0.4 would truncate
    // to 0, which turns the check off, so at least 1 is used.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME,
                     std::max(1L, static_cast<long>(state.limits.stallSeconds)));
    // This works from the size the server declares. onBody() enforces the limit when the size is
    // not declared or the data grows on decoding.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(state.limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");  // the cap counts decoded bytes
    // Keeps curl from using signals for timeouts, which is needed when transfers run on several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &state);
    // Progress is off by default in curl, and without this onProgress() would not be called and
    // cancelling would have no effect.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    // Cancellation and the size limit are tested first, because curl reports both merely as a
    // callback that stopped the transfer.
    if (state.cancelled) {
      result.error = "cancelled";
    } else if (state.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      result.error = "larger than " + std::to_string(state.limits.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
      result.error = curl_easy_strerror(code);
    } else if (result.status < 200 || result.status > 299) {
      result.error = "HTTP status " + std::to_string(result.status);
    } else {
      result.body = std::move(state.body);
    }
    // Set for failed transfers too: a 404 answer still carries a usable date.
    result.serverDate = state.date;
    curl_easy_cleanup(curl);
  }
  const std::lock_guard lock(state.mutex);
  // The response has to be complete before finished is set, since done() reads that flag without
  // the lock.
  state.response = std::move(result);
  state.finished = true;
}

}  // namespace

bool isWebUrl(const std::string& url) {
  std::string lower = url.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  std::size_t rest = 0;
  if (lower.rfind("http://", 0) == 0)
    rest = 7;
  else if (lower.rfind("https://", 0) == 0)
    rest = 8;
  else
    return false;
  if (url.size() <= rest) return false;
  for (const unsigned char c : url) {
    // Rejects spaces and control characters anywhere in the address, line breaks included. Bytes
    // from 0x80 up pass.
    if (c <= 0x20 || c == 0x7f) return false;
  }
  // No user information before the host ("http://user@host/" would name someone else's login).
  const std::string authority = url.substr(rest, url.find_first_of("/?#", rest) - rest);
  return !authority.empty() && authority.find('@') == std::string::npos;
}

std::shared_ptr<WebClient> WebClient::start(std::string url, WebLimits limits) {
  auto state = std::make_shared<State>();
  state->url = std::move(url);
  state->limits = limits;
  // A bad address yields a handle that is already done and carries an error, so callers handle it
  // like any other failed fetch.
  if (!isWebUrl(state->url)) {
    state->response.url = state->url;
    state->response.error = "not an http or https address";
    state->finished = true;
  } else {
    // The thread holds the state: dropping the fetch never waits for the network.
    std::thread([state] { transfer(*state); }).detach();
  }
  return std::shared_ptr<WebClient>(new WebClient(state));
}

// Does not wait for the thread, which keeps its own share of the state and ends after it notices
// the flag.
WebClient::~WebClient() { cancel(); }

bool WebClient::done() const { return state_->finished.load(); }

WebResponse WebClient::response() const {
  const std::lock_guard lock(state_->mutex);
  // Until the transfer has finished this is an empty response, so done() should be checked first.
  return state_->finished ? state_->response : WebResponse{};
}

void WebClient::cancel() { state_->cancelled = true; }

}  // namespace dojo::platform
