// Highlighter: marks an object (and what lies below it) for the camera's outline (Highlight).
// It draws the model renderers of its object and its active descendants, stopping at a child
// that has a Highlighter of its own or a HighlighterBlocker. HighlighterBlocker has no data.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/draw_list.h"
#include "platform/engine/type_info.h"
#include "platform/engine/ui/picture_assets.h"

class Highlighter final : public engine::Component {
  ENGINE_OBJECT_TYPE(Highlighter, engine::Component, "Highlighter")

 public:
  // The renderer types that are drawn: fixed and skinned model renderers.
  static const std::vector<const engine::TypeInfo*>& RendererTypes();

  void FillRender(engine::DrawList& commandBuffer, const std::shared_ptr<engine::Material>& mat);
};

class HighlighterBlocker final : public engine::Component {
  ENGINE_OBJECT_TYPE(HighlighterBlocker, engine::Component, "HighlighterBlocker")
};
