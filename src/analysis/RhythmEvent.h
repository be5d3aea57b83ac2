// An event of the rhythm relay and of the track player: a platform::Event plus the listener
// count the relay checks before doing a frame's work. Adding a handler raises the count,
// removing one lowers it, and clearing all handlers leaves it alone, so a consumer that cleared
// its handlers still has its frames checked. Main thread only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/helpers/Event.h"

namespace dojo::analysis {

template <class... Args>
class RhythmEvent {
 public:
  using Handler = typename platform::Event<Args...>::Handler;
  using HandlerId = int;

  HandlerId add(Handler handler) {
    const HandlerId id = event_.subscribe(std::move(handler));
    ids_.push_back(id);
    ++listenerCount_;
    return id;
  }
  // An id that is not (or no longer) subscribed changes nothing.
  void remove(HandlerId id) {
    if (std::erase(ids_, id) == 0) return;
    event_.unsubscribe(id);
    --listenerCount_;
  }
  // Drops every handler; the listener count stays as it was.
  void clear() {
    for (HandlerId id : ids_) event_.unsubscribe(id);
    ids_.clear();
  }

  int listenerCount() const { return listenerCount_; }
  bool hasListeners() const { return listenerCount_ != 0; }
  // Handlers subscribed right now.
  std::size_t handlerCount() const { return ids_.size(); }

  // Handlers may add or remove handlers, themselves included, while it runs.
  void raise(Args... args) const { event_.raise(args...); }

 private:
  platform::Event<Args...> event_;
  std::vector<HandlerId> ids_;
  int listenerCount_ = 0;
};

}  // namespace dojo::analysis
