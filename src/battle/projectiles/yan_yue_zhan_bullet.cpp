/*
 * Reuses the straight shot's direction and hit search but replaces its length and speed, and adds
 * its own damage to each hit. Instead of ending on arrival it holds its place until a battle timer
 * destroys it.
 */
#include "battle/projectiles/yan_yue_zhan_bullet.h"

#include <stdexcept>

#include "battle/base/battle_timer.h"
#include "battle/battle.h"
#include "battle/skills/active_skill.h"
#include "battle/units/monster.h"
#include "battle/units/unit.h"
#include "table/records/bullet_define.h"

void YanYueZhanBullet::Launch() {
  // Must come first: it sets pos and flyDir, from which the new end point is measured.
  LinearBullet::Launch();
  activeSkill = std::dynamic_pointer_cast<ActiveSkill>(Bullet::activeSkill);
  if (!activeSkill) throw std::invalid_argument("a crescent slash needs the active skill that fires it");
  const float x = activeSkill->SkillArgs(1);
  targetPos = pos + flyDir * x;
  // A length of 7 gives 7 / 0.7 = 10 units per second.
  spd = x / totalTime;
  rate = activeSkill->SkillArgs(2);
}

void YanYueZhanBullet::Update() {
  if (IsDead()) return;
  const float s = StepLength(spd);
  if ((targetPos - pos).SqrMagnitude() <= s * s || flyDir.SqrMagnitude() == 0) {
    pos = targetPos;
    auto owner = battle.lock();
    if (owner && owner->battleTimer) {
      // The weak pointer keeps the pending timer from prolonging the bullet's life.
      std::weak_ptr<Bullet> self = weak_from_this();
      owner->battleTimer->TimeOut(kLinger, [self] {
        if (auto bullet = self.lock()) bullet->Destroy();
      });
    }
  } else {
    pos += flyDir * s;
  }
  // Also runs while the slash lingers, so a monster that walks into it then is still hit.
  const auto hits = HitNew();
  for (const auto& hit : hits.Items()) {
    OnHit(hit->pos);
    if (auto monster = std::dynamic_pointer_cast<Monster>(hit)) host->DamageWithRate(monster, rate, false);
  }
}
