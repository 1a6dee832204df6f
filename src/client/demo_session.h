// What the demo does once the launcher has bootstrapped the main script, as a component of the
// main scene: loads the table registry from "Config.bin" (once per process; later launches
// share it); with a game server, waits until the main script's echo conversation is done (5 s at
// most); waits for the demo view to settle (5 s at most); plays the demo battle (DemoBattle) to
// its end. Everything goes into the launch's record; a failed step is logged, recorded, and
// quits the run.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "client/demo_battle.h"
#include "client/launch_record.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace client {

class DemoSession final : public engine::Component {
  ENGINE_OBJECT_TYPE(DemoSession, engine::Component, "Client.DemoSession")

 public:
  // How long the main script's echo conversation may take after the bootstrap.
  static constexpr std::chrono::seconds kEchoLimit{5};
  // The demo view settles within a second of frames; this bounds a view-model that never does.
  static constexpr std::chrono::seconds kViewLimit{5};

  // Before the first frame of the component; the record must outlive it.
  void Configure(bool withServer, LaunchRecord* record);

 protected:
  void OnFirstFrame() override;
  void AfterFrame() override;
  void OnDestroyed() override;

 private:
  engine::Routine Run();
  engine::Routine AwaitEcho(bool& ok);
  engine::Routine AwaitView(bool& ok);
  // Runs work; an exception fails the launch at that step (false).
  bool Step(const std::string& step, const std::function<void()>& work);

  bool withServer_ = false;
  LaunchRecord* record_ = nullptr;
  std::unique_ptr<DemoBattle> battle_;
};

}  // namespace client
