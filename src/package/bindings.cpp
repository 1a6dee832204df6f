/*
 * Publishes the package store to Lua scripts under Halvern names. RegisterPackageBindings passes
 * one registry through four helpers, which add the settings, the manifest and loader, the cipher,
 * and the boot classes. Many entries hand over a C++ member as it is; lambdas stand in where a
 * script calls differently, with optional arguments, byte strings or a routine to start. Routines
 * share one path: StartOnRunner wraps them in ThenCall and hands the result to the RoutineRunner
 * instance.
 */
#include "package/bindings.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "core/rc4.h"
#include "app/routine_runner.h"
#include "package/package_config.h"
#include "package/package_extractor.h"
#include "package/package_loader.h"
#include "package/package_manifest.h"
#include "package/package_notify.h"
#include "package/package_updater.h"
#include "package/text_encoding.h"
#include "platform/lua/binding.h"

namespace Halvern {

namespace {

namespace lua = engine::lua;

// The package folder, lock and manifest names are const members, so they go in as StaticReadOnly.
// The StaticField entries are plain variables that the C++ code also reads when it needs them;
// UsableManifest, for example, compares a manifest with the AppVersion current at that moment.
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
                // A script that leaves source out gets the literal "manifest" in its place. The
                // string made by value_or lives until Parse has returned.
                return PackageManifest::Parse(json, source.value_or("manifest"));
              })
      .Method("ToJson", &PackageManifest::ToJson);

  // These are the values a script passes as the second argument of ReadAllText.
  registry.Enum<TextEncoding>("Halvern.TextEncoding")
      .Value("UTF8", TextEncoding::UTF8)
      .Value("ASCII", TextEncoding::ASCII)
      .Value("Latin1", TextEncoding::Latin1)
      .Value("UTF16LE", TextEncoding::UTF16LE)
      .Value("UTF16BE", TextEncoding::UTF16BE);

  // ReadAllText is overloaded, so its bare address is ambiguous; lua::Select names the signature
  // wanted. Both forms go in under one script name, with and without an encoding. The
  // PackageManifest field is the one ExtractPackage sets.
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

// Runs a routine on RoutineRunner, then the script's callback (if any) once it has ended.
engine::Routine ThenCall(engine::Routine routine, std::function<void()> done) {
  // An exception that comes out of this await also leaves ThenCall, so done runs only after a
  // normal end.
  co_await std::move(routine);
  // An empty std::function throws when called, so the test is what makes the callback optional.
  if (done) done();
}

// Both arguments are taken by value and moved on into ThenCall, whose coroutine frame then owns
// them. The routine therefore doesn't depend on anything local to the script call that started it.
void StartOnRunner(engine::Routine routine, std::function<void()> done = {}) {
  RoutineRunner* runner = RoutineRunner::Instance();
  // With no runner the call fails at once instead of dropping the routine silently, and done isn't
  // called.
  if (runner == nullptr) throw std::runtime_error("RoutineRunner is gone; the routine cannot start");
  runner->StartRoutine(ThenCall(std::move(routine), std::move(done)));
}

// The boot hub, and the extraction and update routines: from scripts these start on
// RoutineRunner and call the optional function given when they end.
void RegisterBoot(lua::Registry& registry) {
  // Progress is a property: reading it calls Progress and assigning to it calls SetProgress.
  registry.Class<PackageNotify>("Halvern.PackageNotify")
      .StaticEvent("OnVersionChanged", &PackageNotify::OnVersionChanged)
      .StaticEvent("OnTipsChanged", &PackageNotify::OnTipsChanged)
      .StaticEvent("OnProgressChanged", &PackageNotify::OnProgressChanged)
      .Static("ChangeVersion", &PackageNotify::ChangeVersion)
      .Static("ChangeTips", &PackageNotify::ChangeTips)
      .StaticProperty("Progress", &PackageNotify::Progress, &PackageNotify::SetProgress);

  // BundleThroughWebRequests is looked at again for each file copied, so a script that changes it
  // during an extraction affects the files still to come.
  registry.Class<PackageExtractor>("Halvern.PackageExtractor")
      .StaticField("BundleThroughWebRequests", &PackageExtractor::BundleThroughWebRequests)
      .Static("ExtractPackage",
              [](std::optional<std::function<void()>> done) {
                // A callback left out becomes an empty std::function, which ThenCall skips.
                StartOnRunner(PackageExtractor::ExtractPackage(), done.value_or(nullptr));
              })
      .Static("ExtractFile", [](std::string filePath, bool packageFile, std::optional<std::function<void()>> done) {
        // This overload doesn't report whether the file was copied. A failed web read shows a tip
        // and ends the routine normally, so done is called then too.
        StartOnRunner(PackageExtractor::ExtractFile(std::move(filePath), packageFile), done.value_or(nullptr));
      });

  registry.Class<PackageUpdater>("Halvern.PackageUpdater")
      .Static("UpdatePackage", [](std::function<void(bool)> updateSuccess) {
        // The callback goes to UpdatePackage itself, because it takes the outcome as a bool.
        // StartOnRunner gets no done function here.
        StartOnRunner(PackageUpdater::UpdatePackage(std::move(updateSuccess)));
      });
}

// Keys and data are byte strings.
void RegisterCipher(lua::Registry& registry) {
  // buff is a const reference, so the script's data stays as it is and the result comes back as a
  // new value.
  registry.Class<core::RC4>("Halvern.RC4")
      .Constructor([](const core::Bytes& key) { return std::make_shared<core::RC4>(key); })
      .Method("XORKeyStream", [](core::RC4& rc4, const core::Bytes& buff) { return rc4.XORKeyStream(buff); });
}

}  // namespace

void RegisterPackageBindings(lua::Registry& registry) {
  RegisterConfig(registry);
  RegisterStore(registry);
  RegisterCipher(registry);
  RegisterBoot(registry);
}

}  // namespace Halvern
