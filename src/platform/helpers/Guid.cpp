/*
 * Builds GUID text from two 64-bit draws and checks text for the same layout. Both directions
 * share one rule for where the hyphens stand, so a new GUID passes the check.
 */
#include "platform/helpers/Guid.h"

#include <cstdint>

#include "platform/helpers/Random.h"

namespace dojo::platform {
namespace {

constexpr char hexDigits[] = "0123456789abcdef";

bool isHyphenPosition(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

}  // namespace

std::string newGuid(Random& random) {
  std::uint64_t high = random.nextBits();
  std::uint64_t low = random.nextBits();
  high = (high & ~0xf000ULL) | 0x4000ULL;          // version 4
  low = (low & ~(0xcULL << 60)) | (0x8ULL << 60);  // variant 10xx
  std::string text;
  text.reserve(36);
  for (int nibble = 0; nibble < 32; ++nibble) {
    // The size counts hyphens already written: after 8 digits it is 8, so a hyphen goes in and the
    // next digit lands at index 9.
    if (isHyphenPosition(text.size())) text.push_back('-');
    const std::uint64_t word = nibble < 16 ? high : low;
    // Highest digit first: nibble 0 shifts by 60, nibble 15 by 0, and nibble 16 starts at 60 again
    // in the low word.
    const int shift = 60 - 4 * (nibble % 16);
    text.push_back(hexDigits[(word >> shift) & 0xf]);
  }
  return text;
}

std::string newGuid() { return newGuid(Random::shared()); }

bool isGuidText(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (isHyphenPosition(i) ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace dojo::platform
