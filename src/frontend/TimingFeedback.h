// The timing feedback of the battle: a short popup above the fighter with the last action's
// offset from the beat ("Early 38 ms", "Late 12 ms", "Off beat"), and the hit-error strip under
// the song bar marking the last 16 offsets. Follows the director's record of actions each frame
// (a restart, which clears it, clears the marks); the popup's clock stands while the level is
// paused. Main thread.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "frontend/TimingFeedbackLayout.h"
#include "platform/drawing/Camera.h"
#include "platform/drawing/DrawList.h"
#include "session/ActionTiming.h"

namespace dojo::frontend {

class TimingFeedback {
 public:
  static constexpr std::size_t stripMarks = 16;

  struct Popup {
    session::ActionTiming action;
    float age = 0;  // seconds shown
  };

  // Takes the actions recorded since the last call; dt advances the popup unless paused.
  void observe(const std::vector<session::ActionTiming>& actions, bool paused, float dt,
               const TimingFeedbackLayout& layout);

  // The popup above the fighter standing at world x, then the strip.
  void draw(platform::DrawList& list, const platform::Camera& camera, float fighterX,
            const TimingFeedbackLayout& layout) const;

  const std::optional<Popup>& popup() const { return popup_; }
  // Oldest first, at most stripMarks.
  const std::deque<session::ActionTiming>& marks() const { return marks_; }

 private:
  void drawStrip(platform::DrawList& list, const TimingFeedbackLayout& layout) const;

  std::size_t seen_ = 0;
  std::optional<Popup> popup_;
  std::deque<session::ActionTiming> marks_;
};

// The colour of an action's verdict.
platform::Color verdictColor(const session::ActionTiming& action, const TimingFeedbackLayout& layout);
// Where an offset sits on the strip, in screen pixels (clamped to its ends).
float stripX(float offsetMs, const TimingFeedbackLayout& layout);

}  // namespace dojo::frontend
