// Where the real frame loop gets its time from. The window layer brings its own clock;
// SteadyClock serves everything else. Main thread.
#pragma once

namespace dojo::platform {

class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // Seconds since an arbitrary fixed point; never goes backwards.
  virtual double now() = 0;
  // Gives the processor away for about this long (frame pacing); 0 or less returns at once.
  virtual void sleep(double seconds) = 0;
};

class SteadyClock final : public FrameClock {
 public:
  double now() override;
  void sleep(double seconds) override;
};

}  // namespace dojo::platform
