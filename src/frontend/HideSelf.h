// A popup that hides itself: hideSelf() deactivates its own object. With `after` set it calls
// it that many seconds after it starts (a hint that goes by itself).
#pragma once

#include <optional>

#include "platform/objects/Component.h"

namespace dojo::frontend {

class HideSelf : public platform::Component {
 public:
  std::optional<float> after;

  void hideSelf();

 protected:
  void start() override;
};

}  // namespace dojo::frontend
