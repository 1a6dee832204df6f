/*
 * Describes the localisation classes to the script registry under their Halvern names and
 * registers the component and watcher classes with the engine's type registry as well. Bindings
 * from other modules are pulled in by Use ahead of the classes that rely on them.
 */
#include "locale/bindings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "locale/locale_code.h"
#include "locale/localization.h"
#include "locale/localize.h"
#include "locale/localize_image.h"
#include "locale/localize_watchers.h"
#include "mvvm/bindings.h"
#include "platform/lua/asset_json.h"
#include "platform/engine/type_info.h"
#include "platform/engine/ui/bindings.h"
#include "platform/lua/binding.h"
#include "platform/lua/event_binding.h"

namespace Halvern {

using engine::lua::Params;
using engine::lua::Registry;

void RegisterLocaleBindings(Registry& registry) {
  registry.Use("engine/ui", engine::RegisterEngineUiBindings);  // the text control Localize writes to
  // LocaleCode cannot be constructed, so its static lookup is all there is to expose.
  registry.Class<LocaleCode>("Halvern.LocaleCode").Static("GetCode", &LocaleCode::GetCode);

  // Language has a getter and a setter, so assigning it from a script runs SetLanguage, which may
  // load a file and raise OnLanguageChanged. Ready has a getter alone. Get is bound twice, without
  // and with arguments for the placeholders.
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
        // Localization::Get takes strings, so each script argument is turned into text first.
        // Order is kept: the first argument fills {0}.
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

  // A separate step from the script class above. The four component and watcher classes have both,
  // while LocaleCode and Localization, bound through static members only, have just the script
  // class.
  engine::TypeRegistry::Register<Localize>();

  // Atlas is bound directly as a data member, whereas assigning Key goes through SetKey.
  // ShouldRelease is given no setter.
  registry.Class<LocalizeImage>("Halvern.LocalizeImage")
      .Base<engine::Component>()
      .Field("Atlas", &LocalizeImage::Atlas)
      .Property("Key", &LocalizeImage::Key, &LocalizeImage::SetKey)
      .Property("ShouldRelease", &LocalizeImage::ShouldRelease)
      .Method("Refresh", &LocalizeImage::Refresh);
  engine::TypeRegistry::Register<LocalizeImage>();

  registry.Use("mvvm", RegisterMvvmBindings);  // the watcher base
  // Both watchers name MVVM::ViewWatcher as their base, hence the Use call before them.
  registry.Class<LocalizeWatcher>("Halvern.LocalizeWatcher")
      .Base<MVVM::ViewWatcher>()
      .Field("Target", &LocalizeWatcher::Target);
  engine::TypeRegistry::Register<LocalizeWatcher>();
  registry.Class<LocalizeArgsWatcher>("Halvern.LocalizeArgsWatcher")
      .Base<MVVM::ViewWatcher>()
      .Field("Target", &LocalizeArgsWatcher::Target);
  engine::TypeRegistry::Register<LocalizeArgsWatcher>();
}

}  // namespace Halvern
