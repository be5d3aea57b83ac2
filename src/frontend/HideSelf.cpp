/*
 * Deactivates the owning object, either at once on request or from a sequence that start()
 * launches when a delay is set.
 */
#include "frontend/HideSelf.h"

#include "platform/objects/Object.h"
#include "platform/sequences/Sequence.h"

namespace dojo::frontend {

void HideSelf::hideSelf() { object().setActive(false); }

void HideSelf::start() {
  if (!after) return;
  // The lambda captures nothing and takes its values as parameters, which live in the coroutine
  // past the first suspension.
  startSequence([](HideSelf& self, float seconds) -> platform::Sequence {
    co_await platform::seconds(seconds);
    self.hideSelf();
  }(*this, *after));
}

}  // namespace dojo::frontend
