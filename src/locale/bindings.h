// Localisation as scripts see it: Halvern.LocaleCode.GetCode, Halvern.Localization (Ready,
// OnLanguageChanged, AddSupportedLanguage, PrefferedLanguage, LocalizeFile, Language, Reload,
// TryGet, Get) and the Halvern.Localize component (Key, Args, Format, Refresh).
//
// Run it once per process, before the VM that should see it is created:
//   engine::lua::Registry::Global().Use("locale", Halvern::RegisterLocaleBindings);
#pragma once

#include "platform/lua/type_binding.h"

namespace Halvern {

void RegisterLocaleBindings(engine::lua::Registry& registry);

}  // namespace Halvern
