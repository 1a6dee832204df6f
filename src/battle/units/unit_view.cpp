/*
 * Drives what the player sees of a unit: clips, facing, flashes, tint and attach points. OnCreate
 * looks up the animator and the rotate node once, and the later calls quietly do nothing when
 * those are missing. Positions are read from the unit through a weak link, so a view whose unit is
 * gone stops turning instead of keeping it alive. The material calls use shader property numbers
 * shared by all views, which Initiallize must fill first.
 */
#include "battle/units/unit_view.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "battle/base/util.h"
#include "battle/units/monster.h"
#include "battle/units/unit.h"
#include "platform/engine/surface_material.h"
#include "platform/engine/model_surface.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/tween.h"
#include "table/records/model_define.h"

namespace {

constexpr float kFadeSeconds = 0.2f;
constexpr float kTurnSeconds = 0.6f;
constexpr float kFlashSeconds = 0.1f;
constexpr float kRadiansToDegrees = 57.29578f;

struct PropertyIds {
  std::int32_t highLight = 0;
  std::int32_t color = 0;
  std::int32_t gray = 0;
  std::int32_t tintColor = 0;
};

// One set for the whole program. Until Initiallize has run, every number is 0, and SetColor or
// BlinkOneColor would address the wrong property.
PropertyIds& Ids() {
  static PropertyIds ids;
  return ids;
}

bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// Every surface of the object and its children whose common material uses the unit shader.
void CollectUnitSurfaces(const engine::Transform& node, std::vector<engine::ModelSurface*>& found) {
  // Goes depth first, the node's own surfaces before those of its children. The shader is tested
  // on commonMaterial, while BlinkOneColor and SetColor write through OwnMaterial.
  for (engine::ModelSurface* surface : node.GetSceneObject()->GetComponents<engine::ModelSurface>()) {
    if (surface->commonMaterial && surface->commonMaterial->shaderName == UnitView::TD_SHADER_NAME) {
      found.push_back(surface);
    }
  }
  for (std::size_t i = 0; i < node.ChildCount(); ++i) CollectUnitSurfaces(*node.GetChild(i), found);
}

// Searches the tree again on each call, so children attached since the last flash or tint are
// included.
std::vector<engine::ModelSurface*> UnitSurfaces(const engine::SceneObject& object) {
  std::vector<engine::ModelSurface*> found;
  CollectUnitSurfaces(object.GetTransform(), found);
  return found;
}

// The shortest signed turn from one angle to another, in degrees within [-180, 180).
float ShortestTurn(float from, float to) {
  // fmod keeps the sign of the difference, so the result may still be a long way round: from 350
  // to 10 gives -340, which becomes 20. Exactly 180 becomes -180.
  float delta = std::fmod(to - from, 360.0f);
  if (delta >= 180) delta -= 360;
  if (delta < -180) delta += 360;
  return delta;
}

}  // namespace

void UnitView::Initiallize() {
  PropertyIds& ids = Ids();
  ids.highLight = engine::SurfaceMaterial::PropertyId("_HighLight");
  ids.color = engine::SurfaceMaterial::PropertyId("_Color");
  ids.gray = engine::SurfaceMaterial::PropertyId("_Gray");
  ids.tintColor = engine::SurfaceMaterial::PropertyId("_TintColor");
}

std::int32_t UnitView::_HighLight() { return Ids().highLight; }
std::int32_t UnitView::_Color() { return Ids().color; }
std::int32_t UnitView::_Gray() { return Ids().gray; }
std::int32_t UnitView::_TintColor() { return Ids().tintColor; }

void UnitView::OnCreate() {
  anim = GetSceneObject()->GetComponent<engine::Animator>();
  // Without a "Character" child, rotate stays empty and TurnTowards has no effect.
  if (engine::Transform* character = GetTransform().Find("Character")) {
    character->SetLocalEulerAngles({-30, 0, 0});
    rotate = GetTransform().Find("Character/Rotate");
  }
}

void UnitView::OnEnabled() {
  // The unit link must be set before the view is enabled, or the cast gives null and a monster
  // does not start running.
  if (std::dynamic_pointer_cast<Monster>(unit.lock())) PlayAnim("run", 1);
}

void UnitView::PlayAnim(const std::string& animName, float speed) {
  engine::Animator* player = anim.Get();
  if (player == nullptr) return;
  // Comes before the HasState test, so a call with an unknown clip still switches the player on.
  player->SetEnabled(true);
  if (!player->HasState(animName)) return;
  player->CrossFade(animName, kFadeSeconds);
  player->SetSpeed(animName, speed);
  // Matches by prefix, so numbered clips such as "skill2" count too. Other clips, such as "run",
  // get no queued follow-up.
  const bool oneShot = StartsWith(animName, "skill") || StartsWith(animName, "attack") || StartsWith(animName, "startup");
  if (oneShot && player->HasState("stand")) player->CrossFadeQueued("stand", kFadeSeconds);
}

void UnitView::ResetToStand() {
  engine::Animator* player = anim.Get();
  if (player == nullptr || !player->HasState("stand")) return;
  // Jumps without a cross-fade, and Sample puts the pose on the model now instead of at the next
  // animation update. Unlike PlayAnim, this does not enable the player.
  player->Play("stand", 0, 0);
  player->Sample();
}

void UnitView::FaceToPos(engine::Vector2 pos) {
  auto shown = unit.lock();
  if (!shown) return;
  // The battle plane is x and z of the unit's position, so z becomes the y of the 2D vector.
  TurnTowards(pos - engine::Vector2{shown->pos.x, shown->pos.z});
}

void UnitView::BackToPos(engine::Vector2 pos) {
  auto shown = unit.lock();
  if (!shown) return;
  TurnTowards(engine::Vector2{shown->pos.x, shown->pos.z} - pos);
}

void UnitView::FaceToUnit(const Unit& target) { FaceToPos({target.pos.x, target.pos.z}); }

void UnitView::TurnTowards(engine::Vector2 v) {
  engine::Transform* node = rotate.Get();
  if (node == nullptr) return;
  const float angle = std::atan2(v.y, v.x);
  // Converts a counter-clockwise angle from the x axis to the node's z angle: v = (0, 1) gives 0,
  // (1, 0) gives 90 and (0, -1) gives 180.
  const float target = angle * -kRadiansToDegrees + 90;
  const float from = node->LocalEulerAngles().z;
  const float turn = ShortestTurn(from, target);
  // The running turn is stopped first, or two tweens would write the same angle. The new one
  // starts from the angle reached so far, so an interrupted turn does not jump.
  if (turn_) turn_->Kill();
  engine::Ref<engine::Transform> turning = node;
  turn_ = engine::Tweens::Value(*this, 0, 1, kTurnSeconds, [turning, from, turn](float t) {
    if (engine::Transform* n = turning.Get()) n->SetLocalEulerAngles({0, 0, from + turn * t});
  });
}

void UnitView::BlinkOneColor() {
  const std::int32_t id = _HighLight();
  for (engine::ModelSurface* surface : UnitSurfaces(*GetSceneObject())) {
    engine::SurfaceMaterial& material = surface->OwnMaterial();
    const float start = material.GetFloat(id);
    // Held as a Ref because the surface may be destroyed during the flash. Both callbacks then
    // find null and skip it.
    engine::Ref<engine::ModelSurface> flashed = surface;
    const auto set = [flashed, id](float value) {
      if (engine::ModelSurface* s = flashed.Get()) s->OwnMaterial().SetFloat(id, value);
    };
    // The first tween starts from the current value, so a flash on an already bright surface does
    // not drop first. The second is started only when the first completes.
    engine::Tweens::Value(*surface, start, 3, kFlashSeconds, set)->OnComplete([flashed, set] {
      if (engine::ModelSurface* s = flashed.Get()) engine::Tweens::Value(*s, 3, 1, kFlashSeconds, set);
    });
  }
}

void UnitView::SetColor(engine::Color color) {
  for (engine::ModelSurface* surface : UnitSurfaces(*GetSceneObject())) surface->OwnMaterial().SetColor(_Color(), color);
}

engine::Transform* UnitView::AttachPoint(engine::Ref<engine::Transform>& cache, const char* name, float height) {
  if (engine::Transform* cached = cache.Get()) return cached;
  // A child of that name in the model wins over a made one, and height is then ignored. The height
  // is used only when the point has to be created.
  engine::Transform* point = TDBattle::Util::FindChild(&GetTransform(), name);
  if (point == nullptr) {
    engine::SceneObject* made = engine::SceneObject::Create(name, GetSceneObject());
    point = &made->GetTransform();
    point->SetLocalPosition({0, height, 0});
    point->SetLocalScale(engine::Vector3::One());
  }
  cache = point;
  return point;
}

engine::Transform* UnitView::GetAttachTr(AttachPos pos) {
  auto shown = unit.lock();
  // Without a unit or model definition the heights are 0. A point made that way is cached and
  // keeps that height, so link the unit before the first request.
  const ModelDefine* model = shown ? shown->modelDef.get() : nullptr;
  switch (pos) {
    case AttachPos::Head: return AttachPoint(headPoint, "_headPoint", model != nullptr ? model->Head : 0.0f);
    case AttachPos::Foot: return AttachPoint(footPoint, "_footPoint", 0);
    case AttachPos::Center: return AttachPoint(centerPoint, "_centerPoint", model != nullptr ? model->Center : 0.0f);
    case AttachPos::Rotate: return rotate.Get();
  }
  return nullptr;
}
