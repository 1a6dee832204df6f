// The scene component that shows a unit: it sits on the unit's scene object and links back to
// the simulated unit. It plays named clips, turns the model, flashes and tints the model's
// materials and finds attach points; it never changes the simulation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/anim/animator.h"
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector2.h"
#include "table/records/attach_pos.h"

namespace engine {
class Tween;
}

class Unit;

class UnitView : public engine::Component {
  ENGINE_OBJECT_TYPE(UnitView, engine::Component, "UnitView")

 public:
  static constexpr const char* TD_SHADER_NAME = "TD/Diffuse";

  std::weak_ptr<Unit> unit;
  // The animation player of the same scene object, or none.
  engine::Ref<engine::Animator> anim;
  // The child "Character/Rotate" that turns towards targets, or none.
  engine::Ref<engine::Transform> rotate;
  engine::Ref<engine::Transform> centerPoint;
  engine::Ref<engine::Transform> headPoint;
  engine::Ref<engine::Transform> footPoint;

  // The property numbers of "_HighLight", "_Color", "_Gray" and "_TintColor".
  static void Initiallize();
  static std::int32_t _HighLight();
  static std::int32_t _Color();
  static std::int32_t _Gray();
  static std::int32_t _TintColor();

  // Cross-fades to the clip over 0.2 s at speed; cast clips ("skill…", "attack…",
  // "startup…") queue a return to "stand".
  void PlayAnim(const std::string& animName, float speed);
  // "stand" from time 0, its first frame applied at once.
  void ResetToStand();
  // Turns the rotate node over 0.6 s, the shortest way, towards pos (a plane position).
  void FaceToPos(engine::Vector2 pos);
  // The same facing away from pos.
  void BackToPos(engine::Vector2 pos);
  void FaceToUnit(const Unit& target);
  // A hit flash: _HighLight to 3 in 0.1 s, then to 1 in 0.1 s, on every unit material.
  void BlinkOneColor();
  // _Color of every unit material.
  void SetColor(engine::Color color);
  // The attach point, made on first request; none for Rotate without a rotate node or an
  // unknown value.
  engine::Transform* GetAttachTr(AttachPos pos);

 protected:
  void OnCreate() override;
  void OnEnabled() override;

 private:
  // Turns the rotate node so that the model looks along v (a plane direction).
  void TurnTowards(engine::Vector2 v);
  engine::Transform* AttachPoint(engine::Ref<engine::Transform>& cache, const char* name, float height);

  std::shared_ptr<engine::Tween> turn_;
};
