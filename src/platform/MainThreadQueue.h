#pragma once
// Hands work from other threads (the advert SDK's callbacks) to the main thread. Post may be
// called from any thread; Drain runs on the main thread, oldest first, including whatever is
// posted while it drains.

#include <deque>
#include <functional>
#include <mutex>

namespace crux {

class MainThreadQueue {
 public:
  using Action = std::function<void()>;

  void Post(Action action) {
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
  }
  // Returns how many actions ran.
  int Drain() {
    int ran = 0;
    for (;;) {
      Action next;
      {
        std::lock_guard lock(mutex_);
        if (actions_.empty()) return ran;
        next = std::move(actions_.front());
        actions_.pop_front();
      }
      if (next) next();
      ++ran;
    }
  }
  bool empty() const {
    std::lock_guard lock(mutex_);
    return actions_.empty();
  }

 private:
  mutable std::mutex mutex_;
  std::deque<Action> actions_;
};

}  // namespace crux
