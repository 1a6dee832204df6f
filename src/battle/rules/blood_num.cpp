/*
 * Shows a damage number by taking a pooled object, placing it on the canvas and writing the amount
 * into one of its two texts. Show does the checks and the placing, then leaves the choice of text
 * to SetNum.
 */
#include "battle/rules/blood_num.h"

#include "battle/base/battle_log.h"
#include "battle/base/util.h"
#include "battle/pool/ez_pool.h"
#include "platform/engine/scene_object.h"

namespace {

// A missing label is skipped; a hidden one keeps its old text, which is replaced when it is next
// shown.
void ShowText(const engine::Ref<engine::Text>& label, bool shown, const std::string& num) {
  engine::Text* text = label.Get();
  if (text == nullptr) return;
  text->GetSceneObject()->SetActive(shown);
  if (shown) text->text = num;
}

}  // namespace

// Both labels are set each time, because a reused object may still show the other one.
void BloodNum::SetNum(bool crit, const std::string& num) {
  ShowText(normalText, !crit, num);
  ShowText(critText, crit, num);
}

BloodNum* BloodNum::Show(engine::SceneObject* uiPool, const Projection& toCanvas, engine::Vector3 pos,
                         const core::BigInteger& amount, bool crit) {
  if (!toCanvas) return nullptr;
  const std::optional<engine::Vector3> place = toCanvas(engine::Vector3(pos.x, 0, pos.z));
  if (!place) return nullptr;
  engine::SceneObject* go = EzPool::TrySpawn(kPoolName, uiPool);
  if (go == nullptr) return nullptr;
  auto* number = go->GetComponent<BloodNum>();
  if (number == nullptr) {
    BattleLog::LogErrorFormat("The pooled object '{0}' has no BloodNum; no damage number shown", go->Name());
    // Given back before leaving, or the object would stay out of the pool.
    EzPool::Despawn(go);
    return nullptr;
  }
  go->GetTransform().SetLocalScale(engine::Vector3::One());
  go->GetTransform().SetPosition(*place);
  number->SetNum(crit, TDBattle::Util::ToBigIntStr(amount));
  return number;
}
