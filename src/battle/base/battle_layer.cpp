/*
 * Looks up both layer numbers by name during static initialisation.
 */
#include "battle/base/battle_layer.h"

#include "platform/engine/render_layers.h"

const int BattleLayer::battle = engine::RenderLayers::LayerByName("Battle");
const int BattleLayer::ui = engine::RenderLayers::LayerByName("UI");
