// Script exposure of the audio types: Halvern.AudioManager, Halvern.AudioPlay and
// Halvern.AudioFader, and the engine types they are made of (Engine.Asset, Engine.AudioClip,
// Engine.AssetReference, Engine.AudioSource). Run once through
// Registry::Global().Use("audio", RegisterAudioBindings) before the script VM is created; the
// components also become creatable by name for scene files.
#pragma once

#include "platform/lua/type_binding.h"

namespace Halvern {

void RegisterAudioBindings(engine::lua::Registry& registry);

}  // namespace Halvern
