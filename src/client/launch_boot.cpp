/*
 * Runs one launch as a routine that fills the caller's LaunchRecord as it goes: content, tables,
 * main script, server connection, echo, view and demo battle. Boot waits on conditions while the
 * frame callbacks do the rest: Update enforces the overall time limit, AfterFrame polls the
 * battle, and OnConnected sets the flags that end the connection wait. Failures go through Fail,
 * which records the first one and quits the app. Configure must supply the record before the first
 * frame.
 */
#include "client/launch_boot.h"

#include <exception>
#include <thread>

#include "app/log.h"
#include "package/package_notify.h"
#include "package/package_texts.h"
#include "platform/engine/app.h"

namespace client {
namespace {

using Clock = std::chrono::steady_clock;
using Halvern::Log;

std::string EchoProgress(const ScriptEcho& echo) {
  return std::to_string(echo.echoed) + " of " + std::to_string(echo.sent) + " messages sent came back, connection lost " +
         std::to_string(echo.drops) +
         (echo.drops == 1 ? " time" : " times");
}

}  // namespace

void LaunchBoot::Configure(LaunchSettings settings, LaunchRecord* record) {
  settings_ = std::move(settings);
  record_ = record;
}

void LaunchBoot::OnFirstFrame() {
  if (record_ == nullptr) {
    Log::Error("LaunchBoot started without a record; nothing to boot");
    return;
  }
  deadline_ = Clock::now() + kLaunchLimit;
  StartRoutine(Boot());
}

void LaunchBoot::Update() {
  // The null test must come first, because Over() reads the record. Once the launch has finished
  // or failed, the time limit no longer applies.
  if (record_ == nullptr || Over()) return;
  if (Clock::now() >= deadline_) {
    Fail("launch", "not finished within " + std::to_string(kLaunchLimit.count()) + " s");
    return;
  }
  if (waiting_ && settings_.idleWhileWaiting) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// After every update of the frame, so the battle's step of this frame is in.
void LaunchBoot::AfterFrame() {
  // The battle exists just from its creation late in Boot until its report is taken.
  if (battle_) battle_->Poll();
}

void LaunchBoot::OnDestroyed() {
  // The handlers and the lookup are registered outside this component, so they are taken back here
  // before it goes away.
  StopListening();
  Halvern::PackageNotify::OnTipsChanged.Remove(tipsHandler_);
  Halvern::PackageNotify::OnProgressChanged.Remove(progressHandler_);
  Halvern::PackageTexts::Lookup = nullptr;
  battle_.reset();
}

engine::Routine LaunchBoot::Boot() {
  bool content = false;
  co_await BringContentUpToDate(content);
  if (!content) co_return;

  const bool tables = Step("config tables", [&] {
    record_->config = LoadConfigTables();
    Log::Info("Config tables:", record_->config->rows.size(), "tables,", record_->config->TotalRows(), "rows");
  });
  // Step has already recorded the failure and asked the app to quit, so the routine merely ends;
  // the later Step calls follow the same pattern.
  if (!tables) co_return;

  const bool started = Step("main script", [&] {
    InstallScriptLoader();
    network_ = Halvern::NetworkManager::Instance();
    if (!network_) throw std::runtime_error("the network front is gone");
    network_->Reset();
    // Listening starts before Startup is called, since Startup begins the connection and its
    // result must not be missed. The launch number and server are likewise handed over before the
    // script runs.
    connectedHandler_ = network_->OnConnected.Add([this](bool success) { OnConnected(success); });
    SetClientLaunch(settings_.launch, settings_.server);
    Log::Info("Script loader installed; calling", kMainScript, "Startup");
    CallMainScript("Startup");
    // Set after the call, so a Startup that throws leaves this false and no Quit is owed.
    record_->startup = true;  // from here on the script is owed its Quit
  });
  if (!started) co_return;

  if (settings_.server) {
    waiting_ = true;
    const Clock::time_point connectLimit = Clock::now() + kConnectLimit;
    // Three things end this wait: a connection, the retries running out, or the time limit. The
    // two checks below tell the last two apart, so the error names either the seconds or the
    // attempts.
    co_await engine::WaitUntil([&, this] { return record_->connected || gaveUp_ || Clock::now() >= connectLimit; });
    if (!record_->connected && !gaveUp_) {
      Fail("game server", "no connection within " + std::to_string(kConnectLimit.count()) +
                              " s (the main script's Startup connects; did it?)");
      co_return;
    }
    if (!record_->connected) {
      Fail("game server", "no connection to " + settings_.server->ToString() + " after " +
                              std::to_string(record_->connectAttempts) + " attempts");
      co_return;
    }
    Log::Info("Tips", language_.Text("ConnectSuccess"));
  }
  // From here on connection results no longer concern the launch; a later drop must not raise the
  // attempt count or start a retry.
  StopListening();
  if (!Step("main script", [&] { CallMainScript("Bootstrap"); })) co_return;
  record_->bootstrap = true;

  if (settings_.server) {
    const Clock::time_point limit = Clock::now() + kEchoLimit;
    std::string broken;
    // An exception from reading the state is kept as text, which ends the wait and lets the
    // routine report it as a failure of this step. Until then the echo is read afresh at each
    // check, so the record holds the latest counts for the messages below.
    co_await engine::WaitUntil([&, this] {
      try {
        record_->echo = ReadScriptEcho();
      } catch (const std::exception& e) {
        broken = e.what();
      }
      return !broken.empty() || !record_->echo || record_->echo->done || !record_->echo->error.empty() ||
             Clock::now() >= limit;
    });
    waiting_ = false;
    if (!broken.empty()) {
      Fail("game server", "the main script's echo state cannot be read: " + broken);
      co_return;
    }
    if (!record_->echo) {
      Fail("game server", "the main script keeps no echo conversation");
      co_return;
    }
    if (!record_->echo->error.empty()) {
      Fail("game server", record_->echo->error + " (" + EchoProgress(*record_->echo) + ")");
      co_return;
    }
    // The other outcomes have returned by now, so an echo that is not done means the time limit
    // ended the wait.
    if (!record_->echo->done) {
      Fail("game server", "the echo conversation did not finish within " + std::to_string(kEchoLimit.count()) +
                              " s (" + EchoProgress(*record_->echo) + ")");
      co_return;
    }
  }

  {
    // Runs with or without a server, and reads the view in the same way as the echo above.
    const Clock::time_point limit = Clock::now() + kViewLimit;
    std::string broken;
    co_await engine::WaitUntil([&, this] {
      try {
        record_->view = ReadScriptView();
      } catch (const std::exception& e) {
        broken = e.what();
      }
      return !broken.empty() || !record_->view || record_->view->done || !record_->view->error.empty() ||
             Clock::now() >= limit;
    });
    if (!broken.empty()) {
      Fail("demo view", "the view state cannot be read: " + broken);
      co_return;
    }
    // A main script without a view state shows no view; one with a view must settle.
    if (record_->view && !record_->view->done) {
      Fail("demo view", record_->view->error.empty() ? "not settled within " + std::to_string(kViewLimit.count()) + " s"
                                                     : record_->view->error);
      co_return;
    }
    if (record_->view) Log::Info("Demo view:", record_->view->shows);
  }

  // The constructor can throw, hence the Step. After that AfterFrame advances the polling, and
  // this routine just waits for the end.
  if (!Step("demo battle", [&] { battle_ = std::make_unique<DemoBattle>(); })) co_return;
  co_await engine::WaitUntil([this] { return battle_->Finished(); });
  // The report is taken before the reset destroys the battle it comes from.
  record_->battle = battle_->Report();
  battle_.reset();
  if (!record_->battle->error.empty()) {
    Fail("demo battle", record_->battle->error);
    co_return;
  }
  record_->finished = true;
}

// The launcher's answer to a connection result before the bootstrap: success ends the wait; a
// failure is retried a second later, at most ReconnectMax times, then the boot gives up.
void LaunchBoot::OnConnected(bool success) {
  // Counts failures and the success alike. If the first connection and all ten retries fail,
  // reconnectCount_ goes from 0 to 10 over ten failures, and the eleventh gives up with
  // connectAttempts at 11.
  ++record_->connectAttempts;
  if (success) {
    record_->connected = true;
    return;
  }
  if (reconnectCount_ < ReconnectMax) {
    ++reconnectCount_;
    StartRoutine(ReconnectAfterASecond());
  } else {
    ++reconnectCount_;
    gaveUp_ = true;
  }
}

engine::Routine LaunchBoot::ReconnectAfterASecond() {
  co_await engine::WaitSeconds(1.0f);
  Log::Info("Tips", language_.Text("RetryConnect"));
  if (!Step("game server", [&] { network_->Reconnect(); })) co_return;
}

void LaunchBoot::StopListening() {
  // An id of 0 means not listening, which makes the second call, from OnDestroyed after Boot's
  // own, harmless. The network front may be gone by then, so it is looked up through the
  // reference.
  if (connectedHandler_ == 0) return;
  if (Halvern::NetworkManager* network = network_.Get()) network->OnConnected.Remove(connectedHandler_);
  connectedHandler_ = 0;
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
  // The first failure is the one kept: later ones change nothing and do not quit again. Setting
  // the error also makes Over() true, which stops the checks in Update.
  if (!record_->error.empty()) return;
  record_->error = step + ": " + why;
  waiting_ = false;
  Log::Error("Launch failed:", record_->error);
  engine::App::Quit();
}

}  // namespace client
