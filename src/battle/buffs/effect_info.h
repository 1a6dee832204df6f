// One visual effect of the buffs on a unit's view: a tint or an attached effect model, with the
// state a diff gives it. Values: copied, compared by what they show (the state takes no part).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/engine/color.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "table/records/attach_pos.h"

enum class EffectType : std::int32_t {
  SetColor = 0,
  AttachModel = 1,
};

enum class EffectState : std::int32_t {
  None = 0,
  Add = 1,
  Remove = 2,
};

struct EffectInfo {
  EffectType effectType = EffectType::SetColor;
  engine::Color color = engine::Color::Clear();
  std::string effModel;
  ::AttachPos attachPos = ::AttachPos::Head;
  EffectState effState = EffectState::None;
  // The scene object Patch attached for this entry (an added model), so that removing the entry
  // returns exactly that object; none otherwise. Takes no part in equality.
  engine::Ref<engine::SceneObject> attached;

  EffectInfo() = default;
  EffectInfo(EffectType type, engine::Color color_, std::string model, ::AttachPos pos, EffectState state)
      : effectType(type), color(color_), effModel(std::move(model)), attachPos(pos), effState(state) {}
  EffectInfo(const EffectInfo&) = default;
  EffectInfo& operator=(const EffectInfo&) = default;

  // Tints compare by colour with a tolerance for rounding (squared distance below 1e-10);
  // models by name (ordinal) and attach point.
  bool operator==(const EffectInfo& other) const;
};
