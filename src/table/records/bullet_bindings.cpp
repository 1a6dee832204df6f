/*
 * Exposes the projectile, effect and model records to Lua, one class per record with its fields
 * bound by member pointer. The quoted names are what scripts use, and the compiler does not check
 * them against the members.
 */
#include "table/records/record_bindings.h"

#include "platform/lua/binding.h"
#include "table/records/bullet_define.h"
#include "table/records/bullet_param.h"
#include "table/records/effect_define.h"
#include "table/records/model_define.h"

void RegisterBulletRecordBindings(engine::lua::Registry& registry) {
  // BulletDefine below has a field of this type, so scripts need this class to work with a
  // bullet's flight parameters.
  registry.Class<BulletParam>("BulletParam")
      .Constructor<>()
      .Field("Angle", &BulletParam::Angle)
      .Field("Speed", &BulletParam::Speed)
      .Field("JumpCount", &BulletParam::JumpCount)
      .Field("R", &BulletParam::R)
      .Field("Delay", &BulletParam::Delay)
      .Field("FlyDist", &BulletParam::FlyDist)
      .Field("LifeTime", &BulletParam::LifeTime);

  // The values of the BulletType field get their script names in RegisterRecordEnumBindings.
  registry.Class<BulletDefine>("BulletDefine")
      .Constructor<>()
      .Field("Id", &BulletDefine::Id)
      .Field("BulletType", &BulletDefine::BulletType)
      .Field("BulletModel", &BulletDefine::BulletModel)
      .Field("BulletBoomEffect", &BulletDefine::BulletBoomEffect)
      .Field("BulletParam", &BulletDefine::BulletParam)
      .Field("BulletBoomSFX", &BulletDefine::BulletBoomSFX);

  // A member added to the struct stays out of this binding until it gets a Field line here.
  registry.Class<EffectDefine>("EffectDefine")
      .Constructor<>()
      .Field("Id", &EffectDefine::Id)
      .Field("AttachPos", &EffectDefine::AttachPos)
      .Field("EffectModel", &EffectDefine::EffectModel)
      .Field("EffectColor", &EffectDefine::EffectColor)
      .Field("Type", &EffectDefine::Type)
      .Field("Priority", &EffectDefine::Priority);

  registry.Class<ModelDefine>("ModelDefine")
      .Constructor<>()
      .Field("Model", &ModelDefine::Model)
      .Field("Center", &ModelDefine::Center)
      .Field("Head", &ModelDefine::Head);
}
