// BloodNum: the floating damage number over a hit monster, on the pooled object "bloodnum". It
// shows one of its two texts: the critical one for a critical hit, else the normal one.
//
// Show takes a number from the pool and places it on the interface canvas. Where the battle
// position lands on the canvas is the projection's answer (the battle camera onto the canvas,
// set up by the scripts); without a projection, or when it has no answer, no number is taken
// and nothing is shown, and the damage is unaffected, since the caller applies it either way.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/big_integer.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/vector3.h"

namespace engine {
class SceneObject;
}

class BloodNum final : public engine::Component {
  ENGINE_OBJECT_TYPE(BloodNum, engine::Component, "BloodNum")

 public:
  // A battle position to interface world coordinates; none when it cannot be projected.
  using Projection = std::function<std::optional<engine::Vector3>(engine::Vector3)>;

  static constexpr const char* kPoolName = "bloodnum";

  engine::Ref<engine::Text> normalText;
  engine::Ref<engine::Text> critText;

  // Shows num in the critical text (hiding the normal one) for a critical hit, else in the
  // normal text (hiding the critical one).
  void SetNum(bool crit, const std::string& num);

  // A "bloodnum" from the pool under uiPool at the projection of (pos.x, 0, pos.z), scaled
  // (1, 1, 1), showing the compact text of amount; null when none is shown (no projection or
  // no answer from it, the pool had none, or the object has no BloodNum: logged and returned).
  static BloodNum* Show(engine::SceneObject* uiPool, const Projection& toCanvas, engine::Vector3 pos,
                        const core::BigInteger& amount, bool crit);
};
