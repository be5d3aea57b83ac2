/*
 * Checks offsetFromNearestBeat, which takes the input delay off the beat timer and measures the
 * signed distance to the closest beat, positive when late.
 */
#include "session/BeatOffset.h"

#include <gtest/gtest.h>

namespace dojo::session {
namespace {

TEST(BeatOffset, IsTheSignedDistanceToTheNearestHeardBeat) {
  struct Case {
    const char* what;
    float beatTimer, beatDuration, inputDelay, offset;
  };
  // The sign flips at half a beat: 0.2499 s is late, 0.25 s is 0.25 early. At 1.6 s the nearest
  // beat is 1.5, leaving 0.1.
  const Case cases[] = {
      {"on the beat", 0.0f, 0.5f, 0.0f, 0.0f},
      {"a little late", 0.1f, 0.5f, 0.0f, 0.1f},
      {"early for the next beat", 0.4f, 0.5f, 0.0f, -0.1f},
      {"half way counts as early for the next", 0.25f, 0.5f, 0.0f, -0.25f},
      {"just before half way is late", 0.2499f, 0.5f, 0.0f, 0.2499f},
      {"the input delay moves the heard beat", 0.05f, 0.5f, 0.05f, 0.0f},
      {"a timer just short of zero after the tick", -0.01f, 0.5f, 0.0f, -0.01f},
      {"several beats on", 1.6f, 0.5f, 0.0f, 0.1f},
      {"without a tempo all is on the beat", 0.3f, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(offsetFromNearestBeat(c.beatTimer, c.beatDuration, c.inputDelay), c.offset, 1e-5f);
  }
}

}  // namespace
}  // namespace dojo::session
