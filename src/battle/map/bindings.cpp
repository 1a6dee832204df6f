#include "battle/map/bindings.h"

#include "battle/map/lane_bindings.h"
#include "battle/map/map_path.h"
#include "platform/lua/binding.h"

namespace lua = engine::lua;

void RegisterBattleMapBindings(lua::Registry& registry) {
  registry.Class<MapPath>("MapPath")
      .Constructor<>()
      .Field("path", &MapPath::path)
      .Field("pathIndexMap", &MapPath::pathIndexMap)
      .Method("SetPath", &MapPath::SetPath);
  RegisterBattleLaneBindings(registry);
}
