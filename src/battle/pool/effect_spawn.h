// EffectSpawn: spawns named pooled effects at a unit's model, for the model's animation events
// and the scripts. An effect is taken with EzPool::TrySpawn (so the first request for an
// unregistered effect only starts loading it), put on the battle render layer and placed:
//   None    at this component's world position, unparented;
//   Follow  as a child of this component's object, at its origin, unscaled;
//   Rotate  as a child of the model's "Character/Rotate" node (or of this object when the
//           model has none), with that node's world rotation, at its origin, unscaled.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class EffectSpawn final : public engine::Component {
  ENGINE_OBJECT_TYPE(EffectSpawn, engine::Component, "EffectSpawn")

 public:
  enum class SpawanType { None = 0, Follow = 1, Rotate = 2 };

  static constexpr const char* kRotatePath = "Character/Rotate";

  engine::Ref<engine::SceneObject> rotateRoot;

  void Spawn(const std::string& effectName) { Spawn(effectName, SpawanType::None); }
  // The spawned effect, or null when there is none yet (written to the console).
  engine::SceneObject* Spawn(const std::string& effectName, SpawanType type);
  void SpawnFollow(const std::string& effectName) { Spawn(effectName, SpawanType::Follow); }
  void SpawnRotate(const std::string& effectName) { Spawn(effectName, SpawanType::Rotate); }

 protected:
  void OnCreate() override;
};
