/*
 * Gives each object its own liveness flag and the next id, counting from 1.
 */
#include "platform/engine/object.h"

namespace engine {
namespace {

std::uint64_t NextObjectId() {
  static std::uint64_t last = 0;
  return ++last;
}

}  // namespace

Object::Object() : liveness_(std::make_shared<detail::Liveness>()), id_(NextObjectId()) {}

// Delegates to the default constructor, so nothing is taken from the original.
Object::Object(const Object&) : Object() {}

Object::~Object() { liveness_->alive = false; }

}  // namespace engine
