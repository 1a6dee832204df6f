// Multicast event: handlers run in subscription order over a snapshot taken when the raise
// begins; a handler removed during a raise is skipped, one added during a raise waits for the
// next raise. Raising with no handler does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace core {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  // Subscribes a handler; the id removes exactly this subscription.
  Id Add(Handler handler) {
    auto slot = std::make_shared<Slot>(Slot{++lastId_, std::move(handler), true});
    slots_.push_back(slot);
    return slot->id;
  }

  // Removes the subscription with this id; unknown ids are ignored.
  void Remove(Id id) {
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->live = false;
        slots_.erase(it);
        return;
      }
    }
  }

  void Clear() {
    for (auto& s : slots_) s->live = false;
    slots_.clear();
  }

  bool Empty() const { return slots_.empty(); }
  std::size_t Count() const { return slots_.size(); }

  template <typename... CallArgs>
  void Raise(CallArgs&&... args) const {
    if (slots_.empty()) return;
    if (slots_.size() == 1) {
      // Keep the slot alive even if the handler clears the event.
      auto only = slots_.front();
      only->handler(args...);
      return;
    }
    auto snapshot = slots_;
    for (auto& s : snapshot) {
      if (s->live) s->handler(args...);
    }
  }

  template <typename... CallArgs>
  void operator()(CallArgs&&... args) const {
    Raise(std::forward<CallArgs>(args)...);
  }

 private:
  struct Slot {
    Id id;
    Handler handler;
    bool live;
  };
  std::vector<std::shared_ptr<Slot>> slots_;
  Id lastId_ = 0;
};

}  // namespace core
