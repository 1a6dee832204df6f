#include "client/client_bindings.h"

#include "audio/bindings.h"
#include "platform/lua/type_binding.h"

namespace client {

void RegisterClientBindings() { engine::lua::Registry::Global().Use("audio", Halvern::RegisterAudioBindings); }

}  // namespace client
