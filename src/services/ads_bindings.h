// Script exposure of the advertising bridge (IronSdk, IronImp, IronAndroidBridge, IronListener),
// IronSdkController (analytics, ads, age page and age check) and the region gate.
#pragma once

#include "platform/lua/type_binding.h"

namespace Halvern {

void RegisterAdsBindings(engine::lua::Registry& registry);

}  // namespace Halvern
