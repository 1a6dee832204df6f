#include "client/launch_boot.h"

#include <exception>
#include <thread>

#include "app/log.h"
#include "client/config_tables.h"
#include "client/demo_battle.h"
#include "client/language_file.h"
#include "client/main_script.h"
#include "platform/engine/app.h"

namespace client {

using Halvern::Log;

void LaunchBoot::Configure(LaunchSettings settings, LaunchRecord* record) {
  settings_ = std::move(settings);
  record_ = record;
}

void LaunchBoot::Start() {
  if (record_ == nullptr) {
    Log::Error("LaunchBoot started without a record; nothing to boot");
    return;
  }
  StartRoutine(Boot());
}

void LaunchBoot::Update() {
  if (!probe_) return;
  probe_->Poll();  // the front delivers the events; this watches the time limit
  if (!probe_->Finished() && settings_.idleWhileWaiting) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// After every update of the frame, so the battle's step of this frame is in.
void LaunchBoot::LateUpdate() {
  if (battle_) battle_->Poll();
}

void LaunchBoot::OnDestroy() {
  probe_.reset();
  battle_.reset();
}

engine::Routine LaunchBoot::Boot() {
  LanguageFile language;
  const bool read = Step("language file", [&] {
    language = ReadLanguageFile(kDemoLanguage);
    record_->languageFile = language.path;
    record_->languageTexts = language.texts.size();
    Log::Info("Language file", language.path, "read:", language.texts.size(), "texts");
  });
  if (!read) co_return;

  const bool tables = Step("config tables", [&] {
    record_->config = LoadConfigTables();
    Log::Info("Config tables:", record_->config->rows.size(), "tables,", record_->config->TotalRows(), "rows");
  });
  if (!tables) co_return;

  const bool started = Step("main script", [&] {
    InstallScriptLoader();
    Log::Info("Script loader installed; calling", kMainScript, "Startup");
    CallMainScript("Startup");
    record_->startup = true;  // from here on the script is owed its Quit
  });
  if (!started) co_return;

  if (settings_.server) {
    if (!Step("game server", [&] { probe_ = std::make_unique<EchoProbe>(*settings_.server, settings_.launch); })) {
      co_return;
    }
    co_await engine::WaitUntil([this] { return probe_->Report().connected || probe_->Finished(); });
    if (probe_->Report().connected) Log::Info("Tips", language.Text("ConnectSuccess"));
    co_await engine::WaitUntil([this] { return probe_->Finished(); });
    record_->echo = probe_->Report();
    probe_.reset();
    if (!record_->echo->error.empty()) {
      Fail("game server", record_->echo->error);
      co_return;
    }
  }

  if (!Step("main script", [&] { CallMainScript("Bootstrap"); })) co_return;
  record_->bootstrap = true;

  if (!Step("demo battle", [&] { battle_ = std::make_unique<DemoBattle>(); })) co_return;
  co_await engine::WaitUntil([this] { return battle_->Finished(); });
  record_->battle = battle_->Report();
  battle_.reset();
  if (!record_->battle->error.empty()) {
    Fail("demo battle", record_->battle->error);
    co_return;
  }
  record_->finished = true;
}

bool LaunchBoot::Step(const std::string& step, const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const std::exception& e) {
    Fail(step, e.what());
    return false;
  }
}

void LaunchBoot::Fail(const std::string& step, const std::string& why) {
  record_->error = step + ": " + why;
  Log::Error("Launch failed:", record_->error);
  engine::App::Quit();
}

}  // namespace client
