// Script exposure of the record types and enumerations, in parts that compile on their own
// (the field registrations of ~30 record types are costly to instantiate in one file).
// RegisterTableBindings (table/bindings.h) runs them all.
#pragma once

#include <type_traits>

#include "platform/lua/stack_object.h"
#include "platform/lua/type_binding.h"
#include "table/records/bullet_param.h"

// A bullet row's flight parameters are a part of the row: scripts change them in place.
template <>
struct engine::lua::ValueSemantics<BulletParam> : std::false_type {};

// The enumerations, as tables of integers.
void RegisterRecordEnumBindings(engine::lua::Registry& registry);
// Monsters, skills, buffs, unit groups and enemy groups.
void RegisterUnitRecordBindings(engine::lua::Registry& registry);
// Bullets and their flight parameters, effects and models.
void RegisterBulletRecordBindings(engine::lua::Registry& registry);
// Towers, their upgrades and additions.
void RegisterTowerRecordBindings(engine::lua::Registry& registry);
// Tower cards and their upgrades.
void RegisterTowerCardRecordBindings(engine::lua::Registry& registry);
// Gods and their skins, blessings, runes.
void RegisterGodRecordBindings(engine::lua::Registry& registry);
// Techs and tech cards, unlocks.
void RegisterTechRecordBindings(engine::lua::Registry& registry);
// The common table, the level worlds, their maps and challenges.
void RegisterLevelRecordBindings(engine::lua::Registry& registry);
