#include "locale/bindings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "locale/locale_code.h"
#include "locale/localization.h"
#include "locale/localize.h"
#include "platform/engine/type_info.h"
#include "platform/engine/ui/bindings.h"
#include "platform/lua/binding.h"
#include "platform/lua/event_binding.h"

namespace Halvern {

using engine::lua::Params;
using engine::lua::Registry;

void RegisterLocaleBindings(Registry& registry) {
  registry.Use("engine/ui", engine::RegisterEngineUiBindings);  // the text control Localize writes to
  registry.Class<LocaleCode>("Halvern.LocaleCode").Static("GetCode", &LocaleCode::GetCode);

  registry.Class<Localization>("Halvern.Localization")
      .StaticProperty("Ready", &Localization::Ready)
      .StaticEvent("OnLanguageChanged", &Localization::OnLanguageChanged)
      .StaticProperty("Language", &Localization::Language, &Localization::SetLanguage)
      .Static("AddSupportedLanguage", &Localization::AddSupportedLanguage)
      .Static("PrefferedLanguage", &Localization::PrefferedLanguage)
      .Static("LocalizeFile", &Localization::LocalizeFile)
      .Static("Reload", &Localization::Reload)
      .Static("TryGet", &Localization::TryGet)
      .Static("Get", [](std::string_view key) { return Localization::Get(key); })
      .Static("Get", [](std::string_view key, const Params& args) {
        std::vector<std::string> texts;
        texts.reserve(args.size());
        for (const auto& arg : args) texts.push_back(arg.ToText());
        return Localization::Get(key, texts);
      });

  registry.Class<Localize>("Halvern.Localize")
      .Base<engine::Component>()
      .Property("Key", &Localize::Key, &Localize::SetKey)
      .Property("Args", &Localize::Args, &Localize::SetArgs)
      .Method("Format", &Localize::Format)
      .Method("Refresh", &Localize::Refresh);

  engine::TypeRegistry::Register<Localize>();
}

}  // namespace Halvern
