/*
 * Publishes the battle's base layer to scripts by filling the registry it is handed.
 * RegisterBattleBaseBindings is the entry point: it binds the enums and movable types itself and
 * calls one function per group for the rest. The registry is the only state passed between these
 * steps.
 */
#include "battle/base/bindings.h"

#include "battle/base/basic_movable.h"
#include "battle/base/battle_mode.h"
#include "battle/base/battle_state.h"
#include "battle/base/dir.h"
#include "battle/base/i_deadable.h"
#include "battle/base/i_movable.h"
#include "battle/base/tower_kind.h"
#include "platform/lua/binding.h"

namespace lua = engine::lua;

namespace {

// Script names are spelled out by hand, so an enumerator added in C++ also needs its own Value
// line here.
void RegisterEnums(lua::Registry& registry) {
  registry.Enum<BattleState>("BattleState").Value("Run", BattleState::Run).Value("Stop", BattleState::Stop);
  registry.Enum<BattleMode>("BattleMode").Value("Pve", BattleMode::Pve).Value("Challenge", BattleMode::Challenge);
  registry.Enum<Dir>("Dir")
      .Value("Right", Dir::Right)
      .Value("Up", Dir::Up)
      .Value("Left", Dir::Left)
      .Value("Down", Dir::Down)
      .Value("Invalid", Dir::Invalid);
  registry.Enum<TowerKind>("TowerKind")
      .Value("Melee", TowerKind::Melee)
      .Value("Range", TowerKind::Range)
      .Value("Magic", TowerKind::Magic);
}

// Bases are registered before the classes that name them. The two interfaces get no constructor
// because they are abstract, and their accessors are virtual, so a script that reads Pos reaches
// the override of the actual object.
void RegisterMovables(lua::Registry& registry) {
  registry.Class<IDeadable>("IDeadable").Property("IsDead", &IDeadable::IsDead, &IDeadable::SetIsDead);
  registry.Class<IMovable>("IMovable")
      .Base<IDeadable>()
      .Property("LastPos", &IMovable::LastPos, &IMovable::SetLastPos)
      .Property("Pos", &IMovable::Pos, &IMovable::SetPos)
      .Property("LastRotation", &IMovable::LastRotation, &IMovable::SetLastRotation)
      .Property("Rotation", &IMovable::Rotation, &IMovable::SetRotation)
      .Method("SetViewPos", &IMovable::SetViewPos);
  // The lower-case names are the data members themselves, while the capitalised ones come from the
  // IMovable accessors. Lua names are case-sensitive, so pos and Pos do not collide.
  registry.Class<BasicMovable>("BasicMovable")
      .Base<IMovable>()
      .Field("pos", &BasicMovable::pos)
      .Field("lastPos", &BasicMovable::lastPos)
      .Field("rotation", &BasicMovable::rotation)
      .Field("lastRotation", &BasicMovable::lastRotation);
}

}  // namespace

// Nothing registers itself: a new group of base bindings needs its own call in this list.
void RegisterBattleBaseBindings(lua::Registry& registry) {
  RegisterEnums(registry);
  RegisterBattleSetUpBindings(registry);
  RegisterBattleEventBindings(registry);
  RegisterBattleTimerBindings(registry);
  RegisterMovables(registry);
  RegisterBattleHelperBindings(registry);
}
