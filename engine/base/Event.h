#pragma once
// A multicast event: listeners add themselves with a handler and remove
// themselves with the token they got. raise() calls the listeners present when
// it starts, in the order they were added; a listener removed meanwhile (by
// another listener) is skipped. Main thread only.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tb {

template <class... Args>
class Event {
 public:
  using Token = std::uint64_t;

  Token add(std::function<void(Args...)> handler) {
    listeners_.push_back({++lastToken_, std::make_shared<std::function<void(Args...)>>(std::move(handler))});
    return lastToken_;
  }
  void remove(Token token) {
    std::erase_if(listeners_, [token](const Listener& l) { return l.token == token; });
  }
  bool empty() const { return listeners_.empty(); }
  std::size_t size() const { return listeners_.size(); }
  void clear() { listeners_.clear(); }

  void raise(Args... args) const {
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& l : snapshot) {
      const bool present = std::find_if(listeners_.begin(), listeners_.end(),
                                        [&](const Listener& x) { return x.token == l.token; }) != listeners_.end();
      if (present) (*l.handler)(args...);
    }
  }

 private:
  struct Listener {
    Token token;
    std::shared_ptr<std::function<void(Args...)>> handler;
  };
  std::vector<Listener> listeners_;
  Token lastToken_ = 0;
};

}  // namespace tb
