/*
 * Gives access to the settings held by the world, shared by all callers.
 */
#include "platform/engine/device_settings.h"

#include "platform/engine/world.h"

namespace engine {

DeviceSettings& DeviceSettings::Current() { return detail::World::Get().device; }

}  // namespace engine
