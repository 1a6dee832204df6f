#include "platform/engine/sprite_renderer.h"

namespace engine {
namespace {

// Creatable by name, for scene and template files.
const bool kRegistered = (TypeRegistry::Register<SpriteRenderer>(), true);

}  // namespace
}  // namespace engine
