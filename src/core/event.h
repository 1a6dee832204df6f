// Multicast event: handlers run in subscription order over a snapshot taken when the raise
// begins; a handler removed during a raise is skipped, one added during a raise waits for the
// next raise. Raising with no handler does nothing.
//
// The handler list is copy-on-write: a raise holds a reference to the current list, and Add,
// Remove and Clear replace the list instead of editing it while a raise is using it. A raise thus
// costs no allocation, and a handler may even destroy the event's owner: the raise touches only
// its own reference afterwards. Copying an Event copies its subscriptions; the copy is independent.
// Not synchronised: subscribe and raise from one thread (the main thread).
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

  Event() = default;
  Event(const Event& other) : slots_(other.DeepCopy()), lastId_(other.lastId_) {}
  Event& operator=(const Event& other) {
    if (this != &other) {
      slots_ = other.DeepCopy();
      lastId_ = other.lastId_;
    }
    return *this;
  }
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  // Subscribes a handler; the id removes exactly this subscription.
  Id Add(Handler handler) {
    const Id id = ++lastId_;
    Writable().push_back(std::make_shared<Slot>(Slot{id, std::move(handler), true}));
    return id;
  }

  // Removes the subscription with this id; unknown ids are ignored.
  void Remove(Id id) {
    if (!slots_) return;
    for (std::size_t i = 0; i < slots_->size(); ++i) {
      if ((*slots_)[i]->id == id) {
        (*slots_)[i]->live = false;  // seen by a raise in progress through its snapshot
        Slots& slots = Writable();
        slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }

  void Clear() {
    if (!slots_) return;
    for (auto& slot : *slots_) slot->live = false;
    slots_.reset();
  }

  bool Empty() const { return !slots_ || slots_->empty(); }
  std::size_t Count() const { return slots_ ? slots_->size() : 0; }

  template <typename... CallArgs>
  void Raise(CallArgs&&... args) const {
    if (Empty()) return;
    const std::shared_ptr<const Slots> snapshot = slots_;
    for (const auto& slot : *snapshot) {
      if (slot->live) slot->handler(args...);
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
  using Slots = std::vector<std::shared_ptr<Slot>>;

  // The list to edit: a fresh copy when a raise (or nobody yet) holds the current one.
  Slots& Writable() {
    if (!slots_) {
      slots_ = std::make_shared<Slots>();
    } else if (slots_.use_count() > 1) {
      slots_ = std::make_shared<Slots>(*slots_);
    }
    return *slots_;
  }

  std::shared_ptr<Slots> DeepCopy() const {
    if (!slots_) return nullptr;
    auto copy = std::make_shared<Slots>();
    copy->reserve(slots_->size());
    for (const auto& slot : *slots_) copy->push_back(std::make_shared<Slot>(*slot));
    return copy;
  }

  std::shared_ptr<Slots> slots_;
  Id lastId_ = 0;
};

}  // namespace core
