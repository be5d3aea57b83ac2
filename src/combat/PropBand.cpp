/*
 * Lays out three props along x and makes the group follow a moving position by adding a prop at
 * one end and removing one at the other. keepFilled turns the position into a target number of
 * shifts and calls shift until shifts_ matches it; build and shift both create props through
 * pickTemplate and place. The props are stored in no particular x order, so the ends are found by
 * searching the placed x, not the pose that the oscillators move. The caller passes in the random
 * generator, so the order of draws decides the layout for a given seed.
 */
#include "combat/PropBand.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/helpers/Random.h"

namespace dojo::combat {

namespace {

// A copy's name without the copy suffix.
std::string_view baseName(std::string_view name) {
  constexpr std::string_view suffix = "(Clone)";
  // One trailing suffix is removed, so "Tree(Clone)" and "Tree" count as the same prop.
  if (name.ends_with(suffix)) name.remove_suffix(suffix.size());
  return name;
}

auto byX = [](const Prop& a, const Prop& b) { return a.placed.x < b.placed.x; };

}  // namespace

float PropBand::minX() const {
  if (props_.empty()) return 0;
  return std::ranges::min_element(props_, byX)->placed.x;
}

float PropBand::maxX() const {
  if (props_.empty()) return 0;
  return std::ranges::max_element(props_, byX)->placed.x;
}

// Collects the candidates first and then draws once, whichever name is avoided. An index outside
// templates is passed over, one listed twice gets two slots, and -1 comes back without a draw when
// no index is valid.
int PropBand::pickTemplate(const std::string& avoid, const std::vector<PropTemplate>& templates,
                           platform::Random& random) const {
  std::vector<int> usable;
  for (int index : settings_.templates) {
    if (index < 0 || index >= static_cast<int>(templates.size())) continue;
    if (baseName(templates[static_cast<std::size_t>(index)].name) != baseName(avoid)) usable.push_back(index);
  }
  // Every template has the avoided name (one template): drawing again would never end.
  if (usable.empty()) {
    for (int index : settings_.templates) {
      if (index >= 0 && index < static_cast<int>(templates.size())) usable.push_back(index);
    }
  }
  if (usable.empty()) return -1;
  return usable[static_cast<std::size_t>(random.rangeExclusive(0, static_cast<int>(usable.size())))];
}

Prop PropBand::place(int templateIndex, const std::vector<PropTemplate>& templates, float x,
                     platform::Random& random) {
  const PropTemplate& t = templates[static_cast<std::size_t>(templateIndex)];
  Prop prop;
  prop.templateIndex = templateIndex;
  prop.name = t.name;
  // Braces evaluate left to right, so y is drawn before z. Reordering the draws in this method
  // would change the stage a given seed produces.
  prop.placed = {x, settings_.propY.draw(random), settings_.propZ.draw(random)};
  prop.pose.position = prop.placed;
  prop.pose.euler = {settings_.turnX.draw(random), settings_.turnY.draw(random),
                     settings_.turnZ.draw(random)};
  prop.pose.canvasGroup = t.canvasGroup;
  for (const BeatOscillatorSettings& s : t.beat) prop.beat.emplace_back(s);
  for (const TimeOscillatorSettings& s : t.time) prop.time.emplace_back(s);
  return prop;
}

void PropBand::build(const std::vector<PropTemplate>& templates, platform::Random& random) {
  props_.clear();
  shifts_ = 0;
  edgeState_ = BandEdge::Centered;
  const float x0 = settings_.startX.draw(random);
  const int first = pickTemplate(lastName_, templates, random);
  // This one check covers the two picks below as well: once any index is valid, the fallback in
  // pickTemplate always finds one.
  if (first < 0) return;
  lastName_ = templates[static_cast<std::size_t>(first)].name;
  props_.push_back(place(first, templates, x0, random));
  props_.push_back(
      place(pickTemplate({}, templates, random), templates, x0 + settings_.gap.draw(random), random));
  props_.push_back(
      place(pickTemplate({}, templates, random), templates, x0 - settings_.gap.draw(random), random));
}

void PropBand::reset(platform::Random& random) {
  shifts_ = 0;
  edgeState_ = BandEdge::Centered;
  if (props_.empty()) return;
  // Back to the recorded rest before anything moves, so the new places are what gets recorded.
  for (Prop& prop : props_) {
    for (BeatOscillator& o : prop.beat) o.restart(prop.pose);
    for (TimeOscillator& o : prop.time) o.restart(prop.pose);
  }
  // The ends are noted as indices before any prop moves, because byX reads placed.x and the loop
  // below overwrites it.
  const auto right = std::ranges::max_element(props_, byX) - props_.begin();
  const auto left = std::ranges::min_element(props_, byX) - props_.begin();
  const float x0 = settings_.startX.draw(random);
  const float sharedY = settings_.propY.draw(random);
  const float sharedZ = settings_.propZ.draw(random);
  for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(props_.size()); ++i) {
    Prop& prop = props_[static_cast<std::size_t>(i)];
    if (i == left && left != right)
      prop.placed = {x0 - settings_.gap.draw(random), settings_.propY.draw(random),
                     settings_.propZ.draw(random)};
    else if (i == right)
      prop.placed = {x0 + settings_.gap.draw(random), settings_.propY.draw(random),
                     settings_.propZ.draw(random)};
    else
      prop.placed = {x0, sharedY, sharedZ};
    prop.pose.position = prop.placed;
  }
}

bool PropBand::shift(int direction, const std::vector<PropTemplate>& templates, platform::Random& random) {
  if (props_.empty()) return false;
  const auto far =
      direction > 0 ? std::ranges::max_element(props_, byX) : std::ranges::min_element(props_, byX);
  // Avoiding the name at the far end keeps neighbours different whenever the band has another
  // template to offer.
  const int index = pickTemplate(far->name, templates, random);
  if (index < 0) return false;
  // Computed before the push_back below, which may reallocate the vector and leave far dangling.
  const float x = far->placed.x + static_cast<float>(direction) * settings_.gap.draw(random);
  lastName_ = templates[static_cast<std::size_t>(index)].name;
  props_.push_back(place(index, templates, x, random));
  // Searched again after the insertion for the same reason. With props at -10, 0 and 10, direction
  // 1 and a gap of 10, the new prop lands at 20 and the one at -10 goes.
  const auto near =
      direction > 0 ? std::ranges::min_element(props_, byX) : std::ranges::max_element(props_, byX);
  props_.erase(near);
  shifts_ += direction;
  return true;
}

void PropBand::keepFilled(float x, const std::vector<PropTemplate>& templates, platform::Random& random) {
  const float period = settings_.period;
  // Written as !(period > 0) so that a NaN period is turned away along with 0 and negative ones.
  if (!std::isfinite(x) || !(period > 0) || props_.empty()) return;
  // Near the band's own repeat edges, as the fighter was last seen.
  const float b = std::fmod(std::fabs(x), period);
  if (std::fabs(x) <= 0.1f * period) {
    edgeState_ = BandEdge::Centered;
  } else if (b > 0.9f * period || b < 0.1f * period) {
    // For a positive x and a period of 1000: 1050 leaves 50, just past the edge, and is Crossed;
    // 950 is just short of it and is Centered; 500 is Inside.
    edgeState_ = (x > 0) == (b < 0.1f * period) ? BandEdge::Crossed : BandEdge::Centered;
  } else {
    edgeState_ = BandEdge::Inside;
  }
  // Truncation is toward zero, so with a period of 1000 both 999 and -999 want 0 shifts and -1500
  // wants -1. Clamping in double keeps the conversion to int in range.
  const double wanted = std::trunc(static_cast<double>(x) / period);
  const int target = static_cast<int>(std::clamp(wanted, -1e9, 1e9));
  // A jump of many periods (a tiny period, a teleport): the band moves on by its mean gap per
  // shift skipped, then places the last few props one by one.
  const long long pending = static_cast<long long>(target) - shifts_;
  if (std::llabs(pending) > maxShiftsPerFrame) {
    // With 1000 shifts pending, 936 are skipped and 64 are left for the loops below. A mean gap of
    // 15 then moves each prop by 14040, in placed and pose alike, so its offset from its place is
    // kept.
    const long long skipped = pending - (pending > 0 ? maxShiftsPerFrame : -maxShiftsPerFrame);
    const float step = 0.5f * (settings_.gap.min + settings_.gap.max) * static_cast<float>(skipped);
    for (Prop& prop : props_) {
      prop.placed.x += step;
      prop.pose.position.x += step;
    }
    shifts_ += static_cast<int>(skipped);
  }
  // shift returns false when it has no template to place, which ends the loop instead of letting
  // it spin.
  while (shifts_ < target && shift(1, templates, random)) {
  }
  while (shifts_ > target && shift(-1, templates, random)) {
  }
}

}  // namespace dojo::combat
