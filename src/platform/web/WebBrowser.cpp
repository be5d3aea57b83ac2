/*
 * Hands a web address to the desktop's opener, or records it when headless. The mode and the
 * record live in one static object guarded by a mutex.
 */
#include "platform/web/WebBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <mutex>
#include <thread>

#include "platform/helpers/Log.h"
#include "platform/web/WebClient.h"

extern char** environ;

namespace dojo::platform {

namespace {

struct Recorder {
  std::mutex mutex;
  bool headless = false;
  std::vector<std::string> urls;
};

Recorder& recorder() {
  static Recorder instance;
  return instance;
}

}  // namespace

Status WebBrowser::open(const std::string& url) {
  if (!isWebUrl(url)) {
    log::warning("Not opening \"" + url + "\": only http and https addresses are opened");
    return Error{"not an http or https address"};
  }
  {
    // The lock ends with this block, so it is not held while the process is started.
    Recorder& r = recorder();
    const std::lock_guard lock(r.mutex);
    if (r.headless) {
      r.urls.push_back(url);
      return {};
    }
  }
  // The argument array needs writable char pointers, so the program name and address are copied
  // into local strings.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  // posix_spawnp returns the error number itself, so errno is not consulted. Success means the
  // opener was started, not that a page was shown.
  if (const int error = posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ); error != 0) {
    log::warning(std::string("Cannot start xdg-open: ") + std::strerror(error));
    return Error{std::string("cannot start xdg-open: ") + std::strerror(error)};
  }
  // Reaped off the main thread: the browser may take its time.
  std::thread([child] {
    int status = 0;
    waitpid(child, &status, 0);
  }).detach();
  return {};
}

void WebBrowser::setHeadless(bool headless) {
  Recorder& r = recorder();
  const std::lock_guard lock(r.mutex);
  r.headless = headless;
}

const std::vector<std::string>& WebBrowser::recorded() { return recorder().urls; }

void WebBrowser::clearRecorded() {
  Recorder& r = recorder();
  const std::lock_guard lock(r.mutex);
  r.urls.clear();
}

}  // namespace dojo::platform
