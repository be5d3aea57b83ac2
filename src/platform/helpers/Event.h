// An event with subscribers: handlers are added and removed from any thread and run on the
// thread that raises the event. Subscription ids stay valid until unsubscribed.
#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace dojo::platform {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  int subscribe(Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_.emplace_back(++lastId_, std::move(handler));
    return lastId_;
  }

  void unsubscribe(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
  }

  bool hasSubscribers() const {
    std::lock_guard lock(mutex_);
    return !handlers_.empty();
  }

  // Handlers run outside the lock, so one may unsubscribe itself or others while being called.
  void raise(Args... args) const {
    std::vector<std::pair<int, Handler>> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = handlers_;
    }
    for (const auto& entry : snapshot) entry.second(args...);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<int, Handler>> handlers_;
  int lastId_ = 0;
};

}  // namespace dojo::platform
