// The error audio readers and writers raise: what went wrong, with the file it concerns.
// The message reads "<file>: <reason>" so callers can show or log it as it stands.
#pragma once

#include <stdexcept>
#include <string>

namespace dojo::platform {

class AudioFileError : public std::runtime_error {
 public:
  AudioFileError(const std::string& file, const std::string& reason)
      : std::runtime_error(file + ": " + reason) {}
};

}  // namespace dojo::platform
