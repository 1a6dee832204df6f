// LaunchBoot's content step: the language file first (its package copied ahead if the device
// has none), then the extraction and the update.
#include <filesystem>
#include <system_error>

#include "app/log.h"
#include "client/launch_boot.h"
#include "package/package_config.h"
#include "package/package_extractor.h"
#include "package/package_loader.h"
#include "package/package_notify.h"
#include "package/package_texts.h"
#include "platform/engine/paths.h"

namespace client {
namespace {

using Halvern::Log;

}  // namespace

// Both handlers hold a reference into the record, so the record must live as long as the
// subscriptions. The ids are kept as the means to remove them again.
void LaunchBoot::ListenToPackageNotify() {
  ContentRecord& record = record_->content;
  tipsHandler_ = Halvern::PackageNotify::OnTipsChanged.Add([&record](const std::string& tips, bool error) {
    Log::Info("Tips", tips);
    if (error) record.errorTips.push_back(tips);
  });
  progressHandler_ = Halvern::PackageNotify::OnProgressChanged.Add(
      [&record](std::int32_t progress) { record.progress.push_back(progress); });
}

engine::Routine LaunchBoot::BringContentUpToDate(bool& ok) {
  // Set to false first, so each early co_return below leaves a failure. The caller's bool is held
  // by reference and must live until the routine ends.
  ok = false;
  ContentRecord& record = record_->content;
  ListenToPackageNotify();
  const std::string localePackage = Halvern::PackageLoader::ResolvePackage(LanguageFilePath(kDemoLanguage));
  std::error_code ec;
  // A file system error lands in ec and counts as absent, so the package is then copied ahead.
  if (!std::filesystem::exists(std::filesystem::path(Halvern::PackageLoader::PackageRoot()) / localePackage, ec)) {
    try {
      co_await Halvern::PackageExtractor::ExtractFile(localePackage, true);
      record.localeCopied = true;
    } catch (const std::exception& e) {
      Fail("language file", e.what());
      co_return;
    }
  }
  const bool read = Step("language file", [&] {
    language_ = ReadLanguageFile(kDemoLanguage);
    record_->languageFile = language_.path;
    record_->languageTexts = language_.texts.size();
    Log::Info("Language file", language_.path, "read:", language_.texts.size(), "texts");
  });
  if (!read) co_return;
  // Installed before the full extraction, so texts asked for while it runs can come from
  // language_. The lambda holds this rather than a copy of the texts; an unknown key gives
  // nullopt.
  Halvern::PackageTexts::Lookup = [this](std::string_view key) -> std::optional<std::string> {
    const auto found = language_.texts.find(key);
    if (found == language_.texts.end()) return std::nullopt;
    return found->second;
  };

  try {
    co_await Halvern::PackageExtractor::ExtractPackage();
  } catch (const std::exception& e) {
    Fail("content extraction", e.what());
    co_return;
  }
  record.extracted = Halvern::PackageExtractor::LastRun().extracted;
  record.packagesCopied = Halvern::PackageExtractor::LastRun().packagesCopied;
  // versionBefore below dereferences the manifest, so the routine must stop here without one.
  if (!Halvern::PackageLoader::PackageManifest) {
    Fail("content extraction", "no manifest in force after the extraction");
    co_return;
  }
  record.versionBefore = Halvern::PackageLoader::PackageManifest->Version;

  if (!settings_.offline) {
    bool updated = false;
    // The local lives in the coroutine frame and stays valid across the suspension. If the
    // callback does not run, updated stays false and counts as a failed update.
    co_await Halvern::PackageUpdater::UpdatePackage([&updated](bool success) { updated = success; });
    record.updated = updated;
    record.update = Halvern::PackageUpdater::LastRun();
    // A failed update only logs a tip: ok still becomes true and the launch goes on with the
    // content in force.
    if (!updated) Log::Info("Tips", language_.Text("UpdatePackageFail"));
  }
  record.versionAfter = Halvern::PackageLoader::PackageManifest->Version;
  ok = true;
}

}  // namespace client
