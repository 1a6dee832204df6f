// Root of every engine object (scene objects, components, scenes). An object carries a process-
// unique id and a liveness flag shared with every Ref to it; the flag drops when the engine
// destroys the object, before its memory is released, so a Ref never reaches freed memory.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/type_info.h"

namespace engine {

namespace detail {
struct Liveness {
  bool alive = true;
};
class World;
}  // namespace detail

class Object {
  ENGINE_ROOT_TYPE(Object, "Engine.Object")

 public:
  Object();
  virtual ~Object();
  Object& operator=(const Object&) = delete;

  // Unique for the whole process run; never reused.
  std::uint64_t ObjectId() const { return id_; }
  // Destroy() was called; the object goes away at the end of the frame.
  bool IsDestroyRequested() const { return destroyRequested_; }

 protected:
  // A copy is a new object: its own id and liveness, nothing of the original's identity. Only
  // cloning copies engine objects (clone.h).
  Object(const Object&);

 private:
  friend class detail::World;
  template <typename T>
  friend class Ref;

  std::shared_ptr<detail::Liveness> liveness_;
  std::uint64_t id_;
  bool destroyRequested_ = false;
};

}  // namespace engine
