/*
 * Registers TextLabel with TypeRegistry through the initializer of a static constant.
 */
#include "platform/engine/ui/text_label.h"

#include "platform/engine/type_info.h"

namespace engine {
namespace {
const bool kRegistered = (TypeRegistry::Register<TextLabel>(), true);
}  // namespace
}  // namespace engine
