#include "platform/helpers/ThrottledLog.h"

#include "platform/helpers/Log.h"

namespace dojo::platform {

void ThrottledLog::beginFrame(double timeSeconds) {
  // A clock that went backwards (a restarted timer) starts a new window rather than a 3 s silence.
  open_ = !lastOpenFrame_ || timeSeconds - *lastOpenFrame_ >= interval || timeSeconds < *lastOpenFrame_;
  if (open_) lastOpenFrame_ = timeSeconds;
}

void ThrottledLog::info(std::string_view text) const {
  if (open_) log::writeColoured(LogLevel::Info, text);
}

void ThrottledLog::error(std::string_view text) const {
  if (open_) log::writeColoured(LogLevel::Error, text);
}

ThrottledLog& ThrottledLog::shared() {
  static ThrottledLog instance;
  return instance;
}

}  // namespace dojo::platform
