// libFuzzer harness: any bytes as a level-set file (an enemy set or chunk set, optionally an
// enemy set and its chunk set split at the first NUL pair) must be read and checked or refused
// with a message, never crash; what is read writes back to a text that reads back the same.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xml/Xml.h"
#include "session/LevelSetCheck.h"
#include "session/LevelSets.h"

namespace {

// Writing what was read and reading it again gives the same text: the writer and the reader
// agree on every value the reader accepts (NaN included, which == cannot compare).
template <class Set>
void checkRoundTrip(const dojo::platform::Result<Set>& parsed,
                    dojo::platform::Result<Set> (*parse)(std::string_view)) {
  if (!parsed) {
    if (parsed.error().empty()) __builtin_trap();
    return;
  }
  const std::string written = dojo::platform::toXml(parsed.value());
  const auto again = parse(written);
  if (!again || dojo::platform::toXml(again.value()) != written) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::optional<std::string_view> chunks;
  std::string_view text = bytes;
  if (const auto split = bytes.find(std::string_view("\0\0", 2)); split != std::string_view::npos) {
    text = bytes.substr(0, split);
    chunks = bytes.substr(split + 2);
  }
  const auto report = dojo::session::checkLevelSet(text, chunks);
  if (report) {
    for (const auto& problem : report->problems) {
      if (problem.what.empty()) __builtin_trap();
    }
  } else if (report.error().empty()) {
    __builtin_trap();
  }
  checkRoundTrip(dojo::session::parseEnemySet(text), dojo::session::parseEnemySet);
  checkRoundTrip(dojo::session::parseChunkSet(text), dojo::session::parseChunkSet);
  return 0;
}
