// The four standard frequency bands of the onset analysis and the magnitude entries they sum
// (entry i of the 1,024-entry magnitude array is bin i + 1 of the 2,048-point transform).
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/helpers/EnumNames.h"

namespace dojo::analysis {

enum class OnsetType { Low = 0, Mid = 1, High = 2, All = 3 };

struct OnsetBand {
  int start = 0;  // first magnitude entry summed
  int end = 0;    // one past the last
  std::string_view name;
};

// Entries 350 ... 369 lie in no band, and All is Low plus Mid, not all three.
constexpr OnsetBand onsetBand(OnsetType type) {
  switch (type) {
    case OnsetType::Low:
      return {0, 30, "low"};
    case OnsetType::Mid:
      return {30, 350, "mid"};
    case OnsetType::High:
      return {370, 900, "high"};
    case OnsetType::All:
      return {0, 350, "all"};
  }
  return {};
}

}  // namespace dojo::analysis

template <>
struct dojo::platform::EnumNames<dojo::analysis::OnsetType> {
  using T = dojo::analysis::OnsetType;
  static constexpr std::array<std::pair<T, std::string_view>, 4> values{
      {{T::Low, "Low"}, {T::Mid, "Mid"}, {T::High, "High"}, {T::All, "All"}}};
};
