// A content bundle with English and German language files, the package store pointed at it,
// a fresh persistent folder and a recorder of error lines; Localization starts unloaded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/log.h"
#include "app/logger.h"
#include "locale/localization.h"
#include "package/package_builder.h"
#include "package/package_loader.h"
#include "package_fixtures.h"
#include "platform/engine/app.h"
#include "platform/engine/paths.h"
#include "platform/engine/player_settings.h"

namespace localetest {

// Level is set to Debug in SetUp, so the choice of what to keep is made here: Error and anything
// ranked above it. This relies on LogLevel values rising with severity.
class ErrorLines : public Halvern::Logger {
 public:
  void WriteLog(Halvern::LogLevel level, const std::string& message) override {
    if (level >= Halvern::LogLevel::Error) lines.push_back(message);
  }
  std::vector<std::string> lines;
};

// Localization, the package loader, the player settings and the app are process-wide, so SetUp
// puts each into a known state before a test touches it. Derived fixtures must call this SetUp
// first and this TearDown last.
class LocaleTest : public ::testing::Test {
 protected:
  LocaleTest() : salt_(testsupport::kTestSalt) {}

  void SetUp() override {
    Halvern::PackageSources sources;
    // The files differ on purpose: "pair" exists only in English and uses {1} without {0}, French
    // maps a key to an object so that parsing fails, and there is no Japanese file at all.
    sources.AddBytes("Locales/en.json", core::ToBytes(R"({"greet":"Hi {0}","pair":"Hi {1}","plain":"Hello","flag":"Flags/en","gemName":"gem"})"));
    sources.AddBytes("Locales/de.json", core::ToBytes(R"({"greet":"Hallo {0}","plain":"Guten Tag","flag":"Flags/de","gemName":"gem"})"));
    sources.AddBytes("Locales/fr.json", core::ToBytes(R"({"greet":{"nested":1}})"));
    Halvern::PackageBuilder::Build(sources, dir_ / "bundle", {"1.0.0", "1.0.0", ""});
    Halvern::PackageLoader::PackageManifest = nullptr;
    // The builder writes to the bundle folder, but the loader's root is the Packages folder inside
    // it.
    Halvern::PackageLoader::SetPackageRoot((dir_ / "bundle" / "Packages").string());
    engine::Paths::SetPersistentFolder((dir_ / "persistent").string());
    // A stored language beats the device language, so one left by an earlier test would change
    // which language is preferred.
    engine::PlayerSettings::DeleteAll();
    engine::App::SetDeviceLanguage(Halvern::kLanguageEnglish);
    Halvern::Localization::Reset();
    errors_ = std::make_shared<ErrorLines>();
    errors_->Level = Halvern::LogLevel::Debug;
    Halvern::Log::AddLogger(errors_);
  }
  void TearDown() override {
    // The recorder is taken out before the resets, so nothing they might log ends up in it.
    Halvern::Log::RemoveLogger(errors_);
    Halvern::Localization::Reset();
    Halvern::PackageLoader::Reset();
    engine::App::Reset();
  }

  testsupport::SaltScope salt_;
  testsupport::TempDir dir_;
  std::shared_ptr<ErrorLines> errors_;
};

}  // namespace localetest
