#include "analysis/UrlTrackLoader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/audio/AudioClip.h"
#include "platform/decoding/AudioFileError.h"
#include "platform/helpers/Log.h"

namespace dojo::analysis {
namespace {

constexpr std::string_view kScheme = "file://";

// Gives -1 for a character that is no hex digit, which PathOfUrl can tell apart from the digit 0.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool unreserved(unsigned char c) {
  return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

// The path is made absolute first because PathOfUrl needs a slash right after the host. Bytes are
// encoded singly: a space (0x20) becomes %20, and a two-byte UTF-8 letter becomes two escapes.
std::string UrlTrackLoader::FileUrl(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url(kScheme);
  for (const unsigned char c : std::filesystem::absolute(path).string()) {
    if (unreserved(c)) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

std::optional<std::string> UrlTrackLoader::PathOfUrl(const std::string& url, std::string& reason) {
  const bool fileScheme = url.size() >= kScheme.size() &&
                          std::equal(kScheme.begin(), kScheme.end(), url.begin(), [](char a, char b) {
                            return a == std::tolower(static_cast<unsigned char>(b));
                          });
  if (!fileScheme) {
    reason = "only file:// URLs are loaded";
    return std::nullopt;
  }
  const std::string rest = url.substr(kScheme.size());
  const std::size_t slash = rest.find('/');
  const std::string host = rest.substr(0, slash);
  if (slash == std::string::npos || (!host.empty() && host != "localhost")) {
    reason = "not a local file URL";
    return std::nullopt;
  }
  // A query or fragment is not part of the file's name.
  const std::string encoded = rest.substr(slash, rest.find_first_of("?#", slash) - slash);
  std::string path;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] != '%') {
      path += encoded[i];
      continue;
    }
    // Both digits must lie inside the string: with %4 at the end high is -1, and low then becomes
    // -1 without reading on.
    const int high = i + 2 < encoded.size() ? hexValue(encoded[i + 1]) : -1;
    const int low = high >= 0 ? hexValue(encoded[i + 2]) : -1;
    if (low < 0) {
      reason = "malformed percent escape";
      return std::nullopt;
    }
    // A NUL would end the name early in C file calls, which could then open another file than the
    // URL spells.
    if (high == 0 && low == 0) {
      reason = "NUL byte in the path";
      return std::nullopt;
    }
    // %2F gives 2 * 16 + 15 = 47, a slash. The result is not scanned again, so %2541 yields the
    // text %41.
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return path;
}

void UrlTrackLoader::LoadSong(const std::string& songPath) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(songPath, error)) {
    platform::log::info("Unable to locate song.");
    return;
  }
  LoadUrl(FileUrl(songPath));
}

void UrlTrackLoader::LoadUrl(const std::string& url) {
  std::string reason;
  const auto path = PathOfUrl(url, reason);
  if (!path) return fail(url + ": " + reason);
  try {
    ClipPtr loaded = loader_.Load(*path);
    if (!loaded) return fail(*path + ": no decodable samples");
    // Replaced only once the decode has given a clip, so listeners of onClipLoaded find it in
    // clip() too.
    clip_ = std::move(loaded);
  } catch (const platform::AudioFileError& failure) {
    return fail(failure.what());
  }
  if (onClipLoaded.hasSubscribers()) onClipLoaded.raise(clip_);
}

void UrlTrackLoader::fail(const std::string& message) {
  platform::log::error(message);
  onLoadFailed.raise(message);
}

}  // namespace dojo::analysis
