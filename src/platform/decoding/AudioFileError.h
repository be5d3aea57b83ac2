// The error audio readers and writers raise: what went wrong, with the file it concerns.
// The message reads "<file>: <reason>" so callers can log it as it stands; `reason()` is the
// same for the interface ("reason_not_audio" with the path unless the thrower names another).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/helpers/Reason.h"

namespace dojo::platform {

class AudioFileError : public std::runtime_error {
 public:
  AudioFileError(const std::string& file, const std::string& reason,
                 std::string_view key = "reason_not_audio")
      : std::runtime_error(file + ": " + reason), reason_{std::string(key), {{"path", file}}} {}

  const Reason& reason() const { return reason_; }

 private:
  Reason reason_;
};

}  // namespace dojo::platform
