// Script exposure of the channel and the analytics side (Setting, ChannelType, GameEvent,
// IronHandle, FireBaseController, AppsFlyerController).
#pragma once

#include "platform/lua/type_binding.h"

namespace Halvern {

void RegisterAnalyticsBindings(engine::lua::Registry& registry);

}  // namespace Halvern
