// A character's animation state machine: named states each showing one clip, integer parameters
// that drive transitions, a speed, and an override set that swaps clips (the fighter's idle per
// weapon). The renderer reads the current state and its time to pick the pose. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dojo::platform {

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds at speed 1
  bool loop = false;
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;
  // Entered when a clip that does not loop has played to its end; empty: hold the last pose.
  std::string next;
};

enum class ParameterTest { Equals, NotEquals, Greater, Less };

// Leaves `from` (empty: any state) for `to` when the integer parameter passes the test.
// With `atEnd` the test is only made once the current clip has played to its end.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::string parameter;
  ParameterTest test = ParameterTest::Equals;
  int value = 0;
  bool atEnd = false;
};

// Clips to show in place of others, by the replaced clip's name.
class AnimatorOverrides {
 public:
  void replace(std::string_view originalClip, AnimationClip replacement);
  void restore(std::string_view originalClip);
  // The replacement for a clip, or the clip itself when none is set.
  const AnimationClip& resolve(const AnimationClip& original) const;

 private:
  std::map<std::string, AnimationClip, std::less<>> replacements_;
};

class Animator {
 public:
  using StateChanged = std::function<void(std::string_view from, std::string_view to)>;

  // The first state added is the one the animator starts in.
  void addState(AnimatorState state);
  void addTransition(AnimatorTransition transition);
  bool hasState(std::string_view name) const;

  // Enters the state from its start (also when it is already current). An unknown name is
  // logged and changes nothing; returns whether the state was entered.
  bool play(std::string_view state);

  // Parameters are read by the transitions at the next update; an unset parameter reads 0.
  void setInteger(std::string_view parameter, int value);
  int integer(std::string_view parameter) const;

  // Negative speeds are treated as 0 (the clip holds).
  void setSpeed(float speed);
  float speed() const { return speed_; }

  // Advances the current state by dt × speed, then follows at most one end-of-clip step or
  // transition, so a chain of transitions takes one update per step.
  void update(float dt);

  const std::string& currentState() const;
  // The clip shown now, after the overrides.
  const AnimationClip& currentClip() const;
  float currentStateLength() const { return currentClip().length; }
  // Seconds played in the current state (scaled by speed); not wrapped for looping clips.
  float stateTime() const { return stateTime_; }
  // stateTime / length: its whole part counts the loops played.
  float normalizedTime() const;
  // Position within the clip's current pass, 0..1 (held at 1 once a one-shot clip ended).
  float clipProgress() const;

  // Installs a copy of the set; the current state keeps its time.
  void setOverrides(AnimatorOverrides overrides) { overrides_ = std::move(overrides); }
  const AnimatorOverrides& overrides() const { return overrides_; }

  // Called on every change of state, including play() of the current state.
  void onStateChanged(StateChanged callback) { stateChanged_ = std::move(callback); }
  // True when the state changed during the last update() or by play() after it.
  bool stateChangedThisFrame() const { return changedThisFrame_ || changedSinceUpdate_; }

 private:
  int stateIndex(std::string_view name) const;
  void enter(int index, float startTime);
  bool passes(const AnimatorTransition& transition, bool clipEnded) const;

  std::vector<AnimatorState> states_;
  struct Rule {
    AnimatorTransition transition;
    bool broken = false;  // names an unknown state: logged once, then skipped
  };
  std::vector<Rule> transitions_;
  std::map<std::string, int, std::less<>> parameters_;
  AnimatorOverrides overrides_;
  StateChanged stateChanged_;
  int current_ = -1;
  float stateTime_ = 0;
  float speed_ = 1;
  bool changedThisFrame_ = false;
  bool changedSinceUpdate_ = false;
};

}  // namespace dojo::platform
