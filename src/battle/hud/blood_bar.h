// BloodBar: the life bar over a monster. After a hit the green part drops at once; the red part
// behind it keeps showing the life from before and catches up mRedBloodTimeShow seconds after
// the last of a series of hits; a bar that is not always shown hides mHiddenTime seconds after
// the last hit, and every bar hides when life reaches 0. The bar's own object is shown and
// hidden; the two parts are scaled along x. A maximum of 0 (or less) shows an empty bar.
#pragma once

#include "core/big_integer.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class BloodBar final : public engine::Component {
  ENGINE_OBJECT_TYPE(BloodBar, engine::Component, "BloodBar")

 public:
  engine::Ref<engine::SceneObject> mBloodgreen;
  engine::Ref<engine::SceneObject> mBloodred;
  core::BigInteger mBeforeBlood;
  core::BigInteger mBeforBloodMax;
  float mRedBloodTimeShow = 0.5f;
  float mRedBloodTimeLeft = 0;
  bool mIsCountRed = false;
  float mHiddenTime = 3;
  float mHiddenTimeLeft = 0;
  bool mIsShow = false;
  bool alwaysShow = false;

  float HiddenTime() const { return mHiddenTime; }
  void SetHiddenTime(float seconds) { mHiddenTime = seconds; }

  void Init(bool alwaysShow_);
  void UpdateBlood(const core::BigInteger& blood, const core::BigInteger& bloodMax);

  // blood / bloodMax in double precision, for any size of the two; 0 when bloodMax <= 0.
  static double Ratio(const core::BigInteger& blood, const core::BigInteger& bloodMax);

 protected:
  void Update() override;

 private:
  static void SetWidth(const engine::Ref<engine::SceneObject>& part, double ratio);
};
