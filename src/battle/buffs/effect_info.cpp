/*
 * Equality of effects, by which BuffMgr tells whether the view already shows what the buffs ask
 * for; only the fields that matter to the effect's type are compared.
 */
#include "battle/buffs/effect_info.h"

namespace {

bool NearlyEqual(engine::Color a, engine::Color b) {
  const float dr = a.r - b.r;
  const float dg = a.g - b.g;
  const float db = a.b - b.b;
  const float da = a.a - b.a;
  // Sums the squared differences of all four channels, alpha included: a gap of 0.000005 in one
  // channel gives 2.5e-11 and counts as equal, 0.001 gives 1e-6 and does not.
  return dr * dr + dg * dg + db * db + da * da < 9.999999e-11f;
}

}  // namespace

bool EffectInfo::operator==(const EffectInfo& other) const {
  if (effectType != other.effectType) return false;
  if (effectType == EffectType::SetColor) return NearlyEqual(color, other.color);
  if (effectType == EffectType::AttachModel) return effModel == other.effModel && attachPos == other.attachPos;
  return true;
}
