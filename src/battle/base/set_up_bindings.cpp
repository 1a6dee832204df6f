/*
 * Describes to scripts everything needed to set up a battle: map cells, the player's progress
 * records, the random source and the BattleInfo that gathers them. The small record types are
 * bound first and BattleInfo, whose fields refer to several of them, last. Fields are bound
 * directly to the data members, so a script assignment writes the member with no check in between.
 * List and path fields rely on list_bindings.h, whose extern declarations keep the costly list
 * code from being instantiated again here.
 */
#include <cstdint>

#include "battle/base/battle_info.h"
#include "battle/base/battle_random.h"
#include "battle/base/bindings.h"
#include "battle/base/god_info.h"
#include "battle/base/grid_pos.h"
#include "battle/base/list_bindings.h"
#include "battle/base/rainbow.h"
#include "battle/base/rune.h"
#include "battle/base/tech.h"
#include "battle/base/tower_level.h"
#include "platform/lua/binding.h"

namespace lua = engine::lua;

void RegisterBattleSetUpBindings(lua::Registry& registry) {
  // GridPos() is the cell (0, 0), and GridPos(3, -2) is column 3, row -2.
  registry.Value<GridPos>("GridPos")
      .Constructor<>()
      .Constructor<std::int32_t, std::int32_t>()
      .Field("x", &GridPos::x)
      .Field("y", &GridPos::y);

  // A new Rainbow is locked with both times 0 until a script fills it in.
  registry.Class<Rainbow>("Rainbow")
      .Constructor<>()
      .Field("unlocked", &Rainbow::unlocked)
      .Field("lastTime", &Rainbow::lastTime)
      .Field("nextTime", &Rainbow::nextTime);
  registry.Class<TowerLevel>("TowerLevel")
      .Constructor<>()
      .Constructor<std::int32_t, std::int32_t, std::int32_t>()
      .Field("upgradeType", &TowerLevel::upgradeType)
      .Field("level", &TowerLevel::level)
      .Field("forge", &TowerLevel::forge);
  // The arguments follow the field order: Rune(7, 3) has id 7 and level 3. Tech below works the
  // same way with type and level.
  registry.Class<Rune>("Rune")
      .Constructor<>()
      .Constructor<std::int32_t, std::int32_t>()
      .Field("id", &Rune::id)
      .Field("level", &Rune::level);
  registry.Class<Tech>("Tech")
      .Constructor<>()
      .Constructor<std::int32_t, std::int32_t>()
      .Field("type", &Tech::type)
      .Field("level", &Tech::level);
  // There is no constructor with values, so a script creates an empty GodInfo, with id and level
  // 0, and then assigns its fields.
  registry.Class<GodInfo>("GodInfo")
      .Constructor<>()
      .Field("id", &GodInfo::id)
      .Field("level", &GodInfo::level)
      .Field("blessLevels", &GodInfo::blessLevels)
      .Field("skins", &GodInfo::skins);

  // Scripts may assign seed but can only read draws. Range is bound twice under one name, once for
  // integers and once for floats, with lua::Select telling the C++ overloads apart.
  registry.Class<BattleRandom>("BattleRandom")
      .Constructor<>()
      .Constructor<std::uint32_t>()
      .Field("seed", &BattleRandom::seed)
      .ReadOnly("draws", &BattleRandom::draws)
      .Method("Seed", &BattleRandom::Seed)
      .Method("Value", &BattleRandom::Value)
      .Method("Range", lua::Select<std::int32_t(std::int32_t, std::int32_t)>(&BattleRandom::Range))
      .Method("Range", lua::Select<float(float, float)>(&BattleRandom::Range));

  // A field added to BattleInfo stays invisible to scripts until it is listed here; if it is a
  // list of a new element type, list_bindings.h and one of its instantiation files should gain a
  // matching pair of lines.
  registry.Value<BattleInfo>("BattleInfo")
      .Constructor<>()
      .Field("mapId", &BattleInfo::mapId)
      .Field("wave", &BattleInfo::wave)
      .Field("best", &BattleInfo::best)
      .Field("buffs", &BattleInfo::buffs)
      .Field("towerLevels", &BattleInfo::towerLevels)
      .Field("runes", &BattleInfo::runes)
      .Field("techs", &BattleInfo::techs)
      .Field("paths", &BattleInfo::paths)
      .Field("towerKindLevels", &BattleInfo::towerKindLevels)
      .Field("gods", &BattleInfo::gods)
      .Field("rainbow", &BattleInfo::rainbow)
      .Field("serverTime", &BattleInfo::serverTime)
      .Field("challengeId", &BattleInfo::challengeId)
      .Field("goldPosition", &BattleInfo::goldPosition)
      .Field("rainbowPosition", &BattleInfo::rainbowPosition)
      .Field("powerSave", &BattleInfo::powerSave)
      .Field("battleMode", &BattleInfo::battleMode)
      .Field("uiPanel", &BattleInfo::uiPanel)
      .Field("seed", &BattleInfo::seed)
      .Method("GetTowerLevel", &BattleInfo::GetTowerLevel)
      .Method("GetTowerForge", &BattleInfo::GetTowerForge)
      .Method("TowerLevelUp", &BattleInfo::TowerLevelUp)
      .Method("TowerForgeUp", &BattleInfo::TowerForgeUp)
      .Method("GodLevelUp", &BattleInfo::GodLevelUp)
      .Method("GetGodLevel", &BattleInfo::GetGodLevel)
      .Method("GetGodById", &BattleInfo::GetGodById)
      .Method("GetPath", &BattleInfo::GetPath);
}
