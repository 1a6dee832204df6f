/*
 * Runs the steps after the bootstrap as one coroutine, which waits on state that the main script
 * changes from frame to frame. Run goes through them in order and ends at the first failure,
 * leaving the record's finished flag unset. Its helper routines answer through a bool reference,
 * and Step turns exceptions into a failed launch. While a battle exists, AfterFrame polls it and
 * Run waits for its Finished.
 */
#include "client/demo_session.h"

#include <exception>

#include "app/log.h"

namespace client {
namespace {

using Clock = std::chrono::steady_clock;
using Halvern::Log;

std::string EchoProgress(const ScriptEcho& echo) {
  return std::to_string(echo.echoed) + " of " + std::to_string(echo.sent) + " messages sent came back, connection lost " +
         std::to_string(echo.drops) + (echo.drops == 1 ? " time" : " times");
}

}  // namespace

void DemoSession::Configure(bool withServer, LaunchRecord* record) {
  withServer_ = withServer;
  record_ = record;
}

void DemoSession::OnFirstFrame() {
  // Run and its helpers dereference record_ without a check, so the routine must not start without
  // one.
  if (record_ == nullptr) {
    Log::Error("DemoSession started without a record; nothing to do");
    return;
  }
  StartRoutine(Run());
}

// After every update of the frame, so the battle's step of this frame is in.
void DemoSession::AfterFrame() {
  if (battle_) battle_->Poll();
}

void DemoSession::OnDestroyed() { battle_.reset(); }

bool DemoSession::Step(const std::string& step, const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const std::exception& e) {
    FailLaunch(*record_, step, e.what());
    return false;
  }
}

engine::Routine DemoSession::Run() {
  const bool tables = Step("config tables", [&] {
    record_->config = LoadConfigTables();
    Log::Info("Config tables:", record_->config->rows.size(), "tables,", record_->config->TotalRows(), "rows");
  });
  if (!tables) co_return;

  // Without a server the echo is skipped and ok keeps this true, so the launch goes on to the
  // view.
  bool ok = true;
  if (withServer_) co_await AwaitEcho(ok);
  if (!ok) co_return;
  co_await AwaitView(ok);
  if (!ok) co_return;

  if (!Step("demo battle", [&] { battle_ = std::make_unique<DemoBattle>(); })) co_return;
  co_await engine::WaitUntil([this] { return battle_->Finished(); });
  // Report returns a reference into the battle, so the result is copied before the battle is
  // destroyed.
  record_->battle = battle_->Report();
  battle_.reset();
  if (!record_->battle->error.empty()) {
    FailLaunch(*record_, "demo battle", record_->battle->error);
    co_return;
  }
  record_->finished = true;
}

engine::Routine DemoSession::AwaitEcho(bool& ok) {
  // False until the conversation is known to be done, so the failure branches below need not touch
  // it.
  ok = false;
  const Clock::time_point limit = Clock::now() + kEchoLimit;
  std::string broken;
  co_await engine::WaitUntil([&, this] {
    try {
      record_->echo = ReadScriptEcho();
    } catch (const std::exception& e) {
      broken = e.what();
    }
    return !broken.empty() || !record_->echo || record_->echo->done || !record_->echo->error.empty() ||
           Clock::now() >= limit;
  });
  // A read that threw may leave an older echo value in the record, so broken is tested first, and
  // the null test must come before the echo is dereferenced. The time-out is told by done, not by
  // the clock: a conversation that finishes on the very check that passes the limit still counts.
  if (!broken.empty()) {
    FailLaunch(*record_, "game server", "the main script's echo state cannot be read: " + broken);
  } else if (!record_->echo) {
    FailLaunch(*record_, "game server", "the main script keeps no echo conversation");
  } else if (!record_->echo->error.empty()) {
    FailLaunch(*record_, "game server", record_->echo->error + " (" + EchoProgress(*record_->echo) + ")");
  } else if (!record_->echo->done) {
    FailLaunch(*record_, "game server",
               "the echo conversation did not finish within " + std::to_string(kEchoLimit.count()) + " s (" +
                   EchoProgress(*record_->echo) + ")");
  } else {
    ok = true;
  }
}

engine::Routine DemoSession::AwaitView(bool& ok) {
  ok = false;
  const Clock::time_point limit = Clock::now() + kViewLimit;
  std::string broken;
  // Also ends at once when the script keeps no view, so such a script does not cost the
  // five-second wait.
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
    FailLaunch(*record_, "demo view", "the view state cannot be read: " + broken);
    co_return;
  }
  // A main script without a view state shows no view; one with a view must settle.
  if (record_->view && !record_->view->done) {
    FailLaunch(*record_, "demo view",
               record_->view->error.empty() ? "not settled within " + std::to_string(kViewLimit.count()) + " s"
                                            : record_->view->error);
    co_return;
  }
  if (record_->view) Log::Info("Demo view:", record_->view->shows);
  ok = true;
}

}  // namespace client
