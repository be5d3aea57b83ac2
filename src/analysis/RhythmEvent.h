// An event of the rhythm relay and of the track player: handlers added and removed by id, and a
// listener count that adding raises, removing lowers and clearing leaves alone, so a consumer
// that cleared its handlers still has its frames checked. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace dojo::analysis {

template <class... Args>
class RhythmEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using HandlerId = std::uint64_t;

  HandlerId add(Handler handler) {
    handlers_.push_back({++lastId_, std::move(handler)});
    ++listenerCount_;
    return lastId_;
  }
  // An id that is not (or no longer) subscribed changes nothing.
  void remove(HandlerId id) {
    for (Entry& entry : handlers_) {
      if (entry.id == id && entry.handler) {
        entry.handler = nullptr;
        --listenerCount_;
        compact();
        return;
      }
    }
  }
  // Drops every handler; the listener count stays as it was.
  void clear() {
    for (Entry& entry : handlers_) entry.handler = nullptr;
    compact();
  }

  int listenerCount() const { return listenerCount_; }
  bool hasListeners() const { return listenerCount_ != 0; }
  // Handlers subscribed right now.
  std::size_t handlerCount() const {
    std::size_t count = 0;
    for (const Entry& entry : handlers_) count += entry.handler ? 1 : 0;
    return count;
  }

  // Handlers may add or remove handlers (themselves included) while it runs; one added during
  // the call is first called at the next raise.
  void raise(Args... args) {
    ++raising_;
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (handlers_[i].handler) {
        Handler call = handlers_[i].handler;  // the handler may remove itself mid-call
        call(args...);
      }
    }
    --raising_;
    compact();
  }

 private:
  struct Entry {
    HandlerId id;
    Handler handler;
  };

  void compact() {
    if (raising_ == 0) std::erase_if(handlers_, [](const Entry& e) { return !e.handler; });
  }

  std::vector<Entry> handlers_;
  HandlerId lastId_ = 0;
  int listenerCount_ = 0;
  int raising_ = 0;
};

}  // namespace dojo::analysis
