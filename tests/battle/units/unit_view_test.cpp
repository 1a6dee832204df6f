// Unit views: clips asked for, turning, hit flashes, tints and attach points.
#include <gtest/gtest.h>

#include <memory>

#include "battle/battle.h"
#include "battle/units/monster.h"
#include "battle/units/tower.h"
#include "battle/units/unit_view.h"
#include "platform/engine/anim/animator.h"
#include "platform/engine/app.h"
#include "platform/engine/surface_material.h"
#include "platform/engine/model_surface.h"
#include "platform/engine/scene_object.h"
#include "table/records/model_define.h"

namespace {

// Checks what a unit's view does to its scene object: clips, turning, material changes and attach
// points. SetUp builds an object with an animator and a Character/Rotate hierarchy, then adds the
// view and links it with a tower in both directions. The hierarchy has to come first, because the
// view looks up its parts when it is created. Tests call the view, let time pass through Run or
// App::Frame and read the animator, transforms and materials.
class UnitViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::App::Reset();
    UnitView::Initiallize();
    battle = Battle::Create(BattleInfo{});
    object = engine::SceneObject::Create("unit");
    player = object->AddComponent<engine::Animator>();
    player->states = {{"stand", 1, true}, {"run", 1, true}, {"attack1", 0.5f, false}};
    player->defaultState = "stand";
    player->Rebind();
    engine::SceneObject* character = engine::SceneObject::Create("Character", object);
    engine::SceneObject::Create("Rotate", character);
    view = object->AddComponent<UnitView>();
    tower = std::make_shared<Tower>(battle, 1);
    view->unit = tower;
    tower->view = view;
  }
  void TearDown() override { engine::App::Reset(); }

  // Time passes in frames of 0.05 s, so Run(0.3f) plays six of them, and a clip's end shows only
  // at a frame boundary.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) engine::App::Frame(0.05f);
  }

  std::shared_ptr<Battle> battle;
  engine::SceneObject* object = nullptr;
  engine::Animator* player = nullptr;
  UnitView* view = nullptr;
  std::shared_ptr<Tower> tower;
};

TEST_F(UnitViewTest, FindsItsPartsWhenCreated) {
  EXPECT_EQ(view->anim.Get(), player);
  ASSERT_NE(view->rotate.Get(), nullptr);
  EXPECT_EQ(view->rotate.Get()->GetSceneObject()->Name(), "Rotate");
  // Euler angles are read back between 0 and 360, so a lean of -30° appears as 330.
  EXPECT_NEAR(object->Find("Character")->GetTransform().LocalEulerAngles().x, 330, 1e-3);  // leaning back 30°
}

TEST_F(UnitViewTest, CastClipsReturnToStandByThemselves) {
  view->PlayAnim("attack1", 1.5f);
  EXPECT_EQ(player->CurrentState(), "attack1");
  EXPECT_FLOAT_EQ(player->Speed("attack1"), 1.5f);
  EXPECT_EQ(player->FadingFrom(), "stand");
  EXPECT_FLOAT_EQ(player->FadeLeft(), 0.2f);
  Run(0.3f);  // 0.45 s of the 0.5 s clip at 1.5 × speed
  EXPECT_EQ(player->CurrentState(), "attack1");
  // The seventh frame brings the clip to 0.35 × 1.5 = 0.525 s, past its 0.5 s, and the queued
  // stand clip takes over.
  Run(0.05f);
  EXPECT_EQ(player->CurrentState(), "stand");

  view->PlayAnim("run", 1);
  EXPECT_EQ(player->QueuedCount(), 0u);  // looping clips queue nothing
  Run(2);
  EXPECT_EQ(player->CurrentState(), "run");
  view->PlayAnim("fly", 1);  // a clip the model lacks
  EXPECT_EQ(player->CurrentState(), "run");
}

TEST_F(UnitViewTest, TurnsTheShortestWay) {
  struct Case {
    engine::Vector2 towards;
    float degrees;
  };
  // Angles run from +z towards +x and are read on the z axis of Rotate. The view is not reset
  // between cases, so each turn starts where the last one ended; 0.7 s is enough for the half turn
  // from 90 to 270.
  for (const Case& c : {Case{{0, 5}, 0}, Case{{5, 0}, 90}, Case{{-5, 0}, 270}}) {
    view->FaceToPos(c.towards);
    Run(0.7f);
    EXPECT_NEAR(view->rotate.Get()->LocalEulerAngles().z, c.degrees, 1e-2) << c.towards.x << "," << c.towards.y;
  }
  view->BackToPos({0, 5});  // facing away from +z
  Run(0.7f);
  EXPECT_NEAR(view->rotate.Get()->LocalEulerAngles().z, 180, 1e-2);
}

TEST_F(UnitViewTest, FlashesAndTintsOnlyUnitMaterials) {
  auto unitMaterial = std::make_shared<engine::SurfaceMaterial>(UnitView::TD_SHADER_NAME);
  unitMaterial->SetFloat(UnitView::_HighLight(), 1);
  auto* body = object->AddComponent<engine::ModelSurface>();
  body->commonMaterial = unitMaterial;
  auto* other = engine::SceneObject::Create("fx", object)->AddComponent<engine::ModelSurface>();
  other->commonMaterial = std::make_shared<engine::SurfaceMaterial>("Particles");

  view->BlinkOneColor();
  engine::App::Frame(0.1f);
  // The highlight rises from the material's 1 to 3 during the flash and is back at 1 once it is
  // over.
  EXPECT_FLOAT_EQ(body->OwnMaterial().GetFloat(UnitView::_HighLight()), 3);
  Run(0.2f);
  EXPECT_FLOAT_EQ(body->OwnMaterial().GetFloat(UnitView::_HighLight()), 1);
  // Units that share a material would all flash if the value were written here instead of to the
  // surface's own copy.
  EXPECT_FLOAT_EQ(unitMaterial->GetFloat(UnitView::_HighLight()), 1);  // the shared one is untouched

  view->SetColor({1, 0, 0, 1});
  EXPECT_EQ(body->OwnMaterial().GetColor(UnitView::_Color()), (engine::Color{1, 0, 0, 1}));
  // This surface uses another shader, so neither the flash nor the tint gave it a material of its
  // own.
  EXPECT_FALSE(other->HasOwnMaterial());
}

TEST_F(UnitViewTest, AttachPointsAreMadeOnceAtTheModelHeights) {
  // The heights are set before the first request, since that is when a point is made; asking again
  // returns the same transform.
  tower->modelDef = std::make_shared<ModelDefine>();
  tower->modelDef->Center = 0.75f;
  tower->modelDef->Head = 1.5f;
  engine::Transform* center = view->GetAttachTr(AttachPos::Center);
  ASSERT_NE(center, nullptr);
  EXPECT_EQ(view->GetAttachTr(AttachPos::Center), center);
  EXPECT_FLOAT_EQ(center->LocalPosition().y, 0.75f);
  EXPECT_FLOAT_EQ(view->GetAttachTr(AttachPos::Head)->LocalPosition().y, 1.5f);
  EXPECT_EQ(view->GetAttachTr(AttachPos::Rotate), view->rotate.Get());
  EXPECT_EQ(view->GetAttachTr(static_cast<AttachPos>(9)), nullptr);
  EXPECT_EQ(tower->CenterPos().y, 0.75f);
}

TEST_F(UnitViewTest, MonstersResumeRunningWhenEnabled) {
  auto monster = std::make_shared<Monster>(battle, nullptr);
  view->unit = monster;
  object->SetActive(false);
  // Switching the object off and on is what triggers the run clip, as the animator was still in
  // its default stand state.
  object->SetActive(true);
  EXPECT_EQ(player->CurrentState(), "run");
  view->ResetToStand();
  EXPECT_EQ(player->CurrentState(), "stand");
  // One sample without a frame in between: the stand pose is applied at once and not at the next
  // update.
  EXPECT_EQ(player->Samples(), 1);
}

}  // namespace
