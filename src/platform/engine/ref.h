// Ref<T>: the weak handle through which everything outside the scene graph holds engine objects.
// It reads as null once the object has been destroyed (at the end of the frame in which
// Destroy() was called, or when its scene is unloaded). Dereferencing a null Ref throws
// NullRefError instead of touching memory. Refs are not hashable: a key that turns null when the
// object goes away would corrupt a table; key tables by Object::ObjectId() instead.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "platform/engine/object.h"

namespace engine {

class NullRefError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <typename T>
class Ref {
  static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs an engine object type");

 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object) {
    if (object != nullptr) liveness_ = static_cast<const Object*>(object)->liveness_;
  }
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  // The object, or null when it is gone or the Ref is empty.
  T* Get() const { return liveness_ && liveness_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() {
    liveness_.reset();
    ptr_ = nullptr;
  }

  // Two Refs are equal when they name the same live object or are both null, so a Ref to a
  // destroyed object equals nullptr.
  template <typename U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const Object*>(Get()) == static_cast<const Object*>(other.Get());
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  T* Checked() const {
    T* p = Get();
    if (p == nullptr) {
      throw NullRefError(liveness_ ? "the engine object has been destroyed" : "the reference is empty");
    }
    return p;
  }

  std::shared_ptr<detail::Liveness> liveness_;
  T* ptr_ = nullptr;
};

// Checked down-cast: null when the object is gone or is not a T.
template <typename T, typename U>
Ref<T> RefCast(const Ref<U>& ref) {
  return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

}  // namespace engine
