// A fresh engine, persistent folder and vendor stand-ins per test, the build's channel chosen
// per test, every log line recorded, and on demand the dev server's HTTPS service trusted by
// the web requests.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/log.h"
#include "app/logger.h"
#include "core/settings.h"
#include "devserver/content_server.h"
#include "platform/engine/app.h"
#include "platform/engine/paths.h"
#include "platform/vendors/analytics_service.h"
#include "platform/vendors/attribution_service.h"
#include "platform/vendors/deferred_call.h"
#include "platform/vendors/host_activity.h"
#include "platform/vendors/local_notifications.h"
#include "platform/vendors/push_messaging.h"
#include "platform/vendors/sign_in_services.h"
#include "services/setting.h"
#include "temp_dir.h"

namespace servicestest {

// Keeps what is logged in memory, so a test can ask for a line by its whole text, with or without
// its level. Comparison is exact: a fragment of a line does not count as a hit.
class LogLines : public Halvern::Logger {
 public:
  // The prefix is 10 characters of date, a space, 12 of time and a space, 24 in total. A message
  // of 24 characters or fewer is stored unchanged, which keeps substr within range.
  void WriteLog(Halvern::LogLevel level, const std::string& message) override {
    // Without the time stamp ("yyyy-MM-dd HH:mm:ss.fff ").
    lines.push_back({level, message.size() > 24 ? message.substr(24) : message});
  }
  bool Has(const std::string& text) const { return Count(text) > 0; }
  std::size_t Count(const std::string& text) const {
    std::size_t n = 0;
    for (const auto& line : lines) n += line.text == text ? 1u : 0u;
    return n;
  }
  bool HasAt(Halvern::LogLevel level, const std::string& text) const {
    for (const auto& line : lines) {
      if (line.level == level && line.text == text) return true;
    }
    return false;
  }
  struct Line {
    Halvern::LogLevel level;
    std::string text;
  };
  std::vector<Line> lines;
};

// SetUp and TearDown bracket each test because the engine, the vendors, the settings, the log and
// the channel are process-wide and would carry over.
class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::App::Reset();
    engine::Paths::SetPersistentFolder(dir_.Path().string());
    ResetVendors();
    Halvern::Setting::Channeltype = Halvern::ChannelType::Gl_Android_KR;
    log_ = std::make_shared<LogLines>();
    log_->Level = Halvern::LogLevel::Debug;
    Halvern::Log::AddLogger(log_);
    // The threshold is saved before it is lowered, so TearDown can put back whatever was in force.
    previousThreshold_ = Halvern::Log::Threhold.load();
    Halvern::Log::Threhold = Halvern::LogLevel::Debug;
  }
  void TearDown() override {
    Halvern::Log::Threhold = previousThreshold_;
    Halvern::Log::RemoveLogger(log_);
    engine::App::Reset();
    // Calls still queued may hold lambdas that refer to locals of the finished test body, so they
    // are dropped here and not left for a later test's frames.
    engine::vendors::DropPendingCalls();
    // Null unless the test called StartServer.
    if (server_) server_->Stop();
    for (const char* key : {"ca_file", "collector_servers", "backend_url"}) core::Settings::Global().Remove(key);
    ResetVendors();
    Halvern::Setting::Channeltype = Halvern::ChannelType::Gl_Android_KR;
  }
  static void ResetVendors() {
    engine::vendors::AnalyticsService::Get().Reset();
    engine::vendors::AttributionService::Get().Reset();
    engine::vendors::PushMessaging::Get().Reset();
    engine::vendors::HostActivity::Reset();
    engine::vendors::LocalNotifications::Get().Reset();
    engine::vendors::SocialSignIn::Get().Reset();
    engine::vendors::GamesSignIn::Get().Reset();
  }

  // The caller's folder and certDir are overwritten, so the server works inside this test's own
  // folder. Call this before Host(), which dereferences server_. The two settings are set only
  // once Start has returned.
  void StartServer(devserver::ContentOptions options = {}) {
    options.folder = dir_.Path();
    options.certDir = dir_ / "tls";
    server_ = std::make_unique<devserver::ContentServer>(options);
    server_->Start();
    core::Settings::Global().Set("ca_file", server_->CaFile().string());
    core::Settings::Global().Set("backend_url", server_->BaseUrl());
  }
  // "127.0.0.1:PORT"
  std::string Host() const { return "127.0.0.1:" + std::to_string(server_->Port()); }

  // Runs frames of 10 ms until done() holds (10 s of wall time at most).
  static bool RunUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the deadline, so one that already holds runs no frame. A pass
    // advances the engine by 10 ms but sleeps only 1 ms, which lets other threads work while
    // engine time can outrun real time.
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine::App::Frame(0.01f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Whether any recorded line contains the text (secrets must never show up).
  bool LogMentions(const std::string& text) const {
    // Searches inside lines, unlike LogLines::Has, so a secret embedded in a longer message is
    // found too.
    for (const auto& line : log_->lines) {
      if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // Steps the engine without sleeping, for replies that need frames but no real time.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::App::Frame(0.01f);
  }

  // Declared before server_ and so destroyed after it: the folder outlives the server that uses
  // it.
  testsupport::TempDir dir_;
  std::shared_ptr<LogLines> log_;
  std::unique_ptr<devserver::ContentServer> server_;
  Halvern::LogLevel previousThreshold_ = Halvern::LogLevel::Info;
};

}  // namespace servicestest
