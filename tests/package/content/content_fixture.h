// Shared by the extraction, update and crash tests: a bundle and a content server folder built
// from small per-package contents, the engine driven in real time until a routine is over, and
// recorders for the boot hub and the log.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/log.h"
#include "app/routine_runner.h"
#include "core/settings.h"
#include "package/package_builder.h"
#include "package/package_config.h"
#include "package/package_loader.h"
#include "package/package_notify.h"
#include "package_fixtures.h"
#include "platform/engine/app.h"
#include "platform/engine/paths.h"
#include "platform/engine/routine.h"

namespace contenttest {

using testsupport::TempDir;

// A logical path whose package is the one for the hex digit (under the current salt).
inline std::string PathInPackage(char digit) {
  for (int i = 0;; ++i) {
    std::string path = "Data/file" + std::to_string(i) + ".txt";
    if (Halvern::PackageConfig::HashPath(path, true)[0] == digit) return path;
  }
}

inline const char* kDigits = "0123456789abcdef";

// Package digit -> the text of the one file it holds.
using Contents = std::map<char, std::string>;

// The first n packages, each holding a text of `size` bytes tagged with the version.
inline Contents MakeContents(int n, const std::string& tag, std::size_t size = 64) {
  Contents contents;
  for (int i = 0; i < n; ++i) {
    std::string text = tag + " package " + kDigits[i] + " ";
    while (text.size() < size) text += static_cast<char>('a' + (text.size() * 7 + static_cast<std::size_t>(i)) % 26);
    contents[kDigits[i]] = text;
  }
  return contents;
}

inline std::shared_ptr<Halvern::PackageManifest> BuildContent(const std::filesystem::path& dir, const Contents& contents,
                                                              const std::string& version, const std::string& updateUrl,
                                                              const std::string& appVersion = Halvern::PackageConfig::AppVersion) {
  Halvern::PackageSources sources;
  for (const auto& [digit, text] : contents) sources.AddBytes(PathInPackage(digit), core::ToBytes(text));
  return Halvern::PackageBuilder::Build(sources, dir, {appVersion, version, updateUrl});
}

inline std::string PackageName(char digit) { return Halvern::PackageConfig::HashPath(std::string(1, digit), false); }

// Runs frames on the wall clock until done() or the time limit; false on time-out.
template <typename Done>
bool RunUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  engine::App::UseWallClock(true);
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    engine::App::Frame(0.01f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Starts the routine on RoutineRunner and runs frames until it has ended.
inline bool RunRoutine(engine::Routine routine, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  engine::RoutineHandle handle = Halvern::RoutineRunner::Instance()->StartRoutine(std::move(routine));
  return RunUntil([&] { return !handle.IsRunning(); }, limit);
}

// Everything the boot hub reports while in scope.
class NotifyRecorder {
 public:
  NotifyRecorder() {
    progressId_ = Halvern::PackageNotify::OnProgressChanged.Add([this](std::int32_t p) { progress.push_back(p); });
    tipsId_ = Halvern::PackageNotify::OnTipsChanged.Add([this](const std::string& t, bool e) { tips.emplace_back(t, e); });
    versionId_ = Halvern::PackageNotify::OnVersionChanged.Add([this](const std::string& v) { versions.push_back(v); });
  }
  ~NotifyRecorder() {
    Halvern::PackageNotify::OnProgressChanged.Remove(progressId_);
    Halvern::PackageNotify::OnTipsChanged.Remove(tipsId_);
    Halvern::PackageNotify::OnVersionChanged.Remove(versionId_);
  }
  int TipsStartingWith(const std::string& prefix, bool error) const {
    int count = 0;
    for (const auto& [text, isError] : tips) count += text.starts_with(prefix) && isError == error ? 1 : 0;
    return count;
  }

  std::vector<std::int32_t> progress;
  std::vector<std::pair<std::string, bool>> tips;
  std::vector<std::string> versions;

 private:
  core::Event<std::int32_t>::Id progressId_ = 0;
  core::Event<std::string, bool>::Id tipsId_ = 0;
  core::Event<std::string>::Id versionId_ = 0;
};

class LogRecorder : public Halvern::Logger {
 public:
  void WriteLog(Halvern::LogLevel, const std::string& message) override {
    std::lock_guard lock(mutex_);
    lines_.push_back(message);
  }
  int Count(const std::string& part) const {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const auto& line : lines_) count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// A bundle folder and a persistent folder, with the engine's paths and the salt pointed at
// them, the package store reset, and progress back at 0.
class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Paths::SetBuiltInFolder(bundle_.Str());
    engine::Paths::SetPersistentFolder(persistent_.Str());
    Halvern::PackageConfig::EnablePackageMode = true;
    Halvern::PackageConfig::DownloadRetriesMax = 5;
    Halvern::PackageLoader::PackageManifest = nullptr;
    Halvern::PackageLoader::SetPackageRoot((persistent_ / "Packages").string());
    Halvern::PackageNotify::SetProgress(0);
    Halvern::Log::AddLogger(log_);
  }
  void TearDown() override {
    Halvern::Log::RemoveLogger(log_);
    Halvern::PackageLoader::Reset();
    Halvern::PackageLoader::PackageManifest = nullptr;
    Halvern::PackageLoader::SetPackageRoot("");
  }

  std::filesystem::path Persistent(const std::string& name) const { return persistent_ / name; }
  std::filesystem::path PersistentPackage(char digit) const { return persistent_ / "Packages" / PackageName(digit); }

  testsupport::SaltScope salt_{testsupport::kTestSalt};
  TempDir bundle_;
  TempDir persistent_;
  std::shared_ptr<LogRecorder> log_ = std::make_shared<LogRecorder>();
};

}  // namespace contenttest
