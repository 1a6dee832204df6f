#include "battle/base/battle_layer.h"

#include "platform/engine/render_layers.h"

const int BattleLayer::battle = engine::RenderLayers::NameToLayer("Battle");
const int BattleLayer::ui = engine::RenderLayers::NameToLayer("UI");
