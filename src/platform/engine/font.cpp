/*
 * Returns the rebuild event held by the world, shared by all fonts.
 */
#include "platform/engine/font.h"

#include "platform/engine/world.h"

namespace engine {

core::Event<const Font&>& Font::OnAtlasRebuilt() { return detail::World::Get().fontAtlasRebuilt; }

}  // namespace engine
