// libFuzzer harness: any bytes through the XML readers of what replays and records keep (a
// recorded spawn, action and miniboss pattern, and the local score rows) must be read or
// refused with a message, never crash; what is read writes back to a text that reads back
// the same. The first byte picks the record and whether it is a document or a list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/xml/Xml.h"
#include "session/LocalLeaderboard.h"
#include "session/RecordedAction.h"
#include "session/RecordedPattern.h"
#include "session/RecordedSpawn.h"

namespace {

template <class T>
void readRecord(std::string_view text) {
  const auto record = dojo::platform::fromXml<T>(text);
  if (!record) {
    if (record.error().empty()) __builtin_trap();
    return;
  }
  const std::string written = dojo::platform::toXml(record.value());
  const auto again = dojo::platform::fromXml<T>(written);
  if (!again || dojo::platform::toXml(again.value()) != written) __builtin_trap();
}

template <class T>
void readList(std::string_view text) {
  constexpr std::string_view root = "items";
  const auto list = dojo::platform::fromXmlList<T>(text, root);
  if (!list) {
    if (list.error().empty()) __builtin_trap();
    return;
  }
  const std::string written = dojo::platform::toXmlList(root, list.value());
  const auto again = dojo::platform::fromXmlList<T>(written, root);
  if (!again || dojo::platform::toXmlList(root, again.value()) != written) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 8) {
    case 0:
      readRecord<dojo::session::RecordedSpawn>(text);
      break;
    case 1:
      readRecord<dojo::session::RecordedAction>(text);
      break;
    case 2:
      readRecord<dojo::session::RecordedPattern>(text);
      break;
    case 3:
      readRecord<dojo::session::LocalLeaderboardRow>(text);
      break;
    case 4:
      readList<dojo::session::RecordedSpawn>(text);
      break;
    case 5:
      readList<dojo::session::RecordedAction>(text);
      break;
    case 6:
      readList<dojo::session::RecordedPattern>(text);
      break;
    default:
      readList<dojo::session::LocalLeaderboardRow>(text);
      break;
  }
  return 0;
}
