// The interface effects as scripts see them: ResFly (with ResFly.ItemId), BloodBar,
// TowerCardItem, SpriteBlink, Highlight, Highlighter and HighlighterBlocker. The components are
// also made creatable by name here, for scene and template files. Used by
// RegisterBattleBindings (battle/bindings.h).
#pragma once

#include "platform/lua/type_binding.h"

void RegisterBattleHudBindings(engine::lua::Registry& registry);
