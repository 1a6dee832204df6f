#include "package/bindings.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "core/rc4.h"
#include "package/package_config.h"
#include "package/package_loader.h"
#include "package/package_manifest.h"
#include "package/text_encoding.h"
#include "platform/lua/binding.h"

namespace Halvern {

namespace {

namespace lua = engine::lua;

void RegisterConfig(lua::Registry& registry) {
  registry.Class<PackageConfig>("Halvern.PackageConfig")
      .StaticField("AppVersion", &PackageConfig::AppVersion)
      .StaticField("Version", &PackageConfig::Version)
      .StaticReadOnly("PackagePath", &PackageConfig::PackagePath)
      .StaticReadOnly("PackageLock", &PackageConfig::PackageLock)
      .StaticReadOnly("PackageManifest", &PackageConfig::PackageManifest)
      .StaticField("EnablePackageMode", &PackageConfig::EnablePackageMode)
      .StaticField("ApiURL", &PackageConfig::ApiURL)
      .StaticField("UpdateURL", &PackageConfig::UpdateURL)
      .StaticField("DownloadRetriesMax", &PackageConfig::DownloadRetriesMax)
      .StaticField("SearchPathList", &PackageConfig::SearchPathList)
      .Static("HashPath", &PackageConfig::HashPath)
      .Static("FileHash", &PackageConfig::FileHash)
      .Static("MakeUpdateURL", &PackageConfig::MakeUpdateURL);
}

void RegisterStore(lua::Registry& registry) {
  registry.Class<PackageManifest>("Halvern.PackageManifest")
      .Constructor<>()
      .Field("AppVersion", &PackageManifest::AppVersion)
      .Field("Version", &PackageManifest::Version)
      .Field("UpdateURL", &PackageManifest::UpdateURL)
      .Field("PackageHash", &PackageManifest::PackageHash)
      .Static("Parse",
              [](std::string_view json, std::optional<std::string> source) {
                return PackageManifest::Parse(json, source.value_or("manifest"));
              })
      .Method("ToJson", &PackageManifest::ToJson);

  registry.Enum<TextEncoding>("Halvern.TextEncoding")
      .Value("UTF8", TextEncoding::UTF8)
      .Value("ASCII", TextEncoding::ASCII)
      .Value("Latin1", TextEncoding::Latin1)
      .Value("UTF16LE", TextEncoding::UTF16LE)
      .Value("UTF16BE", TextEncoding::UTF16BE);

  registry.Class<PackageLoader>("Halvern.PackageLoader")
      .StaticField("PackageManifest", &PackageLoader::PackageManifest)
      .Static("ResolvePackage", &PackageLoader::ResolvePackage)
      .Static("ReadAllBytes", &PackageLoader::ReadAllBytes)
      .Static("ReadAllText", lua::Select<std::optional<std::string>(std::string_view)>(&PackageLoader::ReadAllText))
      .Static("ReadAllText",
              lua::Select<std::optional<std::string>(std::string_view, TextEncoding)>(&PackageLoader::ReadAllText))
      .Static("ReadAllLines", &PackageLoader::ReadAllLines)
      .Static("Reset", &PackageLoader::Reset);
}

// Keys and data are byte strings.
void RegisterCipher(lua::Registry& registry) {
  registry.Class<core::RC4>("Halvern.RC4")
      .Constructor([](const core::Bytes& key) { return std::make_shared<core::RC4>(key); })
      .Method("XORKeyStream", [](core::RC4& rc4, const core::Bytes& buff) { return rc4.XORKeyStream(buff); });
}

}  // namespace

void RegisterPackageBindings(lua::Registry& registry) {
  RegisterConfig(registry);
  RegisterStore(registry);
  RegisterCipher(registry);
}

}  // namespace Halvern
