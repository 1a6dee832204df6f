/*
 * Scales the two parts of a life bar and runs the countdowns that delay its red part and its
 * hiding. UpdateBlood stores the latest life values and restarts both countdowns; Update counts
 * them down and reads the stored values back once the red part is due. Both parts get their width
 * from Ratio through SetWidth.
 */
#include "battle/hud/blood_bar.h"

#include <gmpxx.h>

#include <algorithm>
#include <limits>

#include "platform/engine/app.h"
#include "platform/engine/transform.h"

void BloodBar::Init(bool alwaysShow_) {
  mIsShow = alwaysShow = alwaysShow_;
  SetWidth(mBloodgreen, 1);
  SetWidth(mBloodred, 1);
  GetSceneObject()->SetActive(mIsShow);
}

void BloodBar::UpdateBlood(const core::BigInteger& blood, const core::BigInteger& bloodMax) {
  if (!mIsShow) {
    mIsShow = true;
    GetSceneObject()->SetActive(true);
  }
  if (blood.Sign() <= 0) GetSceneObject()->SetActive(false);
  SetWidth(mBloodgreen, Ratio(blood, bloodMax));
  mBeforeBlood = blood;
  mBeforBloodMax = bloodMax;
  mRedBloodTimeLeft = mRedBloodTimeShow;
  mHiddenTimeLeft = mHiddenTime;
  mIsCountRed = true;
}

double BloodBar::Ratio(const core::BigInteger& blood, const core::BigInteger& bloodMax) {
  // This also keeps a zero denominator out of canonicalize, which would divide by it. A life of 50
  // out of 200 is reduced to 1/4 and gives 0.25.
  if (bloodMax.Sign() <= 0) return 0;
  // An exact quotient first: converting the two to double would overflow for huge values.
  mpq_class quotient(blood.Raw(), bloodMax.Raw());
  quotient.canonicalize();
  return quotient.get_d();
}

void BloodBar::Update() {
  const float dt = engine::App::DeltaTime();
  if (mRedBloodTimeLeft > 0) mRedBloodTimeLeft -= dt;
  // The flag limits this to one step after a series of hits; without it the scale would be set
  // again on every later update.
  if (mIsCountRed && mRedBloodTimeLeft <= 0) {
    SetWidth(mBloodred, Ratio(mBeforeBlood, mBeforBloodMax));
    mIsCountRed = false;
  }
  if (mHiddenTimeLeft > 0) mHiddenTimeLeft -= dt;
  if (mIsShow && mHiddenTimeLeft <= 0 && !alwaysShow) {
    GetSceneObject()->SetActive(false);
    mIsShow = false;
  }
}

void BloodBar::SetWidth(const engine::Ref<engine::SceneObject>& part, double ratio) {
  if (engine::SceneObject* object = part.Get()) {
    // A life far beyond its maximum still gives a finite width.
    const double limit = std::numeric_limits<float>::max();
    const auto width = static_cast<float>(std::clamp(ratio, -limit, limit));
    object->GetTransform().SetLocalScale(engine::Vector3(width, 1, 1));
  }
}
