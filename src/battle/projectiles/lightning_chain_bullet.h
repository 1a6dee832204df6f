// The lightning link: hits its target at once and shows a beam from the host to the target for
// LifeTime seconds of battle time, following both ends. It never jumps further.
#pragma once

#include <cstdint>

#include "battle/projectiles/bullet.h"

class LightningChainBullet : public Bullet {
 public:
  using Bullet::Bullet;

  static constexpr const char* kBeam = "lightningbullet1";
  // Child of a thundercloud's view that its beams start from.
  static constexpr const char* kBeamSource = "bulletpoint";

  struct Chain {
    engine::Ref<engine::SceneObject> bulletGo;
    std::shared_ptr<Unit> source;
    std::shared_ptr<Unit> target;
  };

  core::List<std::shared_ptr<Unit>> targets;
  std::int32_t jumpCount = 0;
  core::List<std::shared_ptr<Chain>> ChainList;

  void Launch() override;
  void Update() override;
  void CreateOneLightning(const std::shared_ptr<Unit>& source, const std::shared_ptr<Unit>& to, bool jump);
  // Ends the projectile and returns every beam to the pool.
  void DespawnBullet();

 private:
  static void LayOut(const Chain& chain);
};
