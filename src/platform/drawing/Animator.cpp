/*
 * Advances the current state's time and decides when to leave it. An update tries the transitions
 * in the order they were added and turns to the state's own follow-up only when none fired. State
 * changes go through enter, which resets the time and calls the listener; the first state added
 * becomes current without that call. States are never removed, so a stored index stays valid.
 */
#include "platform/drawing/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/helpers/Log.h"

namespace dojo::platform {

namespace {

// Static, so currentClip can return a reference even when there is no state.
const AnimationClip& noClip() {
  static const AnimationClip clip{"", 0, false};
  return clip;
}

}  // namespace

void AnimatorOverrides::replace(std::string_view originalClip, AnimationClip replacement) {
  replacements_.insert_or_assign(std::string(originalClip), std::move(replacement));
}

void AnimatorOverrides::restore(std::string_view originalClip) {
  if (auto it = replacements_.find(originalClip); it != replacements_.end()) replacements_.erase(it);
}

const AnimationClip& AnimatorOverrides::resolve(const AnimationClip& original) const {
  // Looked up once, not repeatedly: with A replaced by B and B by A, the two simply swap.
  auto it = replacements_.find(original.name);
  return it == replacements_.end() ? original : it->second;
}

void Animator::addState(AnimatorState state) {
  if (hasState(state.name)) {
    log::warning("Animator: state \"" + state.name + "\" added twice; the first one stays");
    return;
  }
  states_.push_back(std::move(state));
  if (current_ < 0) current_ = 0;
}

void Animator::addTransition(AnimatorTransition transition) {
  transitions_.push_back({std::move(transition)});
}

bool Animator::hasState(std::string_view name) const { return stateIndex(name) >= 0; }

int Animator::stateIndex(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool Animator::play(std::string_view state) {
  int index = stateIndex(state);
  if (index < 0) {
    log::warning("Animator: no state \"" + std::string(state) + "\" to play");
    return false;
  }
  enter(index, 0);
  // Kept apart from changedThisFrame_ so the next update does not wipe it: a play() between
  // updates 4 and 5 reads as a change until update 6.
  changedSinceUpdate_ = true;
  return true;
}

void Animator::enter(int index, float startTime) {
  std::string from = current_ >= 0 ? states_[current_].name : std::string();
  current_ = index;
  stateTime_ = startTime;
  // Called after the index and time are set, so a listener that queries the animator already sees
  // the new state.
  if (stateChanged_) stateChanged_(from, states_[index].name);
}

void Animator::setInteger(std::string_view parameter, int value) {
  parameters_.insert_or_assign(std::string(parameter), value);
}

int Animator::integer(std::string_view parameter) const {
  auto it = parameters_.find(parameter);
  return it == parameters_.end() ? 0 : it->second;
}

void Animator::setSpeed(float speed) { speed_ = std::isfinite(speed) ? std::max(speed, 0.0f) : 0.0f; }

const std::string& Animator::currentState() const {
  static const std::string none;
  return current_ >= 0 ? states_[current_].name : none;
}

const AnimationClip& Animator::currentClip() const {
  return current_ >= 0 ? overrides_.resolve(states_[current_].clip) : noClip();
}

float Animator::normalizedTime() const {
  float length = currentClip().length;
  // A clip without length counts as finished, which also avoids dividing by zero; 0 is left for an
  // animator without states.
  if (length <= 0) return current_ >= 0 ? 1.0f : 0.0f;
  return stateTime_ / length;
}

float Animator::clipProgress() const {
  const AnimationClip& clip = currentClip();
  if (clip.length <= 0) return current_ >= 0 ? 1.0f : 0.0f;
  float passes = stateTime_ / clip.length;
  if (!clip.loop) return std::min(passes, 1.0f);
  // After 5 seconds of a 2-second looping clip, 2.5 passes leave 0.5; a one-shot clip would have
  // stopped at 1.
  return passes - std::floor(passes);
}

// Needs a current state, since it indexes states_ unchecked; update returns early when there is
// none.
bool Animator::passes(const AnimatorTransition& transition, bool clipEnded) const {
  if (transition.atEnd && !clipEnded) return false;
  if (!transition.from.empty() && transition.from != states_[current_].name) return false;
  // A transition into the current state would restart it on every update.
  if (transition.to == states_[current_].name) return false;
  int value = integer(transition.parameter);
  switch (transition.test) {
    case ParameterTest::Equals:
      return value == transition.value;
    case ParameterTest::NotEquals:
      return value != transition.value;
    case ParameterTest::Greater:
      return value > transition.value;
    case ParameterTest::Less:
      return value < transition.value;
  }
  return false;
}

void Animator::update(float dt) {
  changedThisFrame_ = changedSinceUpdate_;
  changedSinceUpdate_ = false;
  if (current_ < 0) return;
  // A zero, negative or non-finite dt adds no time, but the transitions below are still tried, so
  // a changed parameter takes effect.
  if (std::isfinite(dt) && dt > 0) stateTime_ += dt * speed_;

  const AnimationClip& clip = currentClip();
  const float length = clip.length;
  // Uses the length of the clip after overrides. A looping clip never ends, so atEnd transitions
  // and the follow-up state wait for a one-shot clip.
  const bool ended = !clip.loop && stateTime_ >= length;

  for (Rule& rule : transitions_) {
    if (rule.broken || !passes(rule.transition, ended)) continue;
    int target = stateIndex(rule.transition.to);
    if (target < 0) {
      log::warning("Animator: transition to unknown state \"" + rule.transition.to + "\"");
      rule.broken = true;
      continue;
    }
    enter(target, 0);
    changedThisFrame_ = true;
    return;
  }

  const std::string& next = states_[current_].next;
  // A 1-second clip found at 1.05 starts the next state at 0.05, whereas a transition starts its
  // target at 0.
  if (ended && !next.empty()) {
    int target = stateIndex(next);
    if (target < 0) {
      log::warning("Animator: state \"" + states_[current_].name + "\" ends in unknown state \"" + next +
                   "\"");
      // Makes the state hold its last pose and the warning appear once. It has to follow the
      // message, because next refers to this same string.
      states_[current_].next.clear();
      return;
    }
    // The time past the end carries over so chained clips keep the beat.
    enter(target, std::max(stateTime_ - length, 0.0f));
    changedThisFrame_ = true;
  }
}

}  // namespace dojo::platform
