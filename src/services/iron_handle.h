// IronHandle: the launch scene's analytics component. When created it becomes the process-wide
// instance (a second one destroys its own object); in a global channel it registers an
// IronListener on its own object with the advertising bridge; and it makes sure Trans_Parent
// carries an IronSdkController (a new object when Trans_Parent is not set). In a global channel it then pings both collectors of serverList over
// HTTPS, one after the other, points the analytics service at the one that answered fastest
// (ties and total failure keep the first), starts the service and calls the launcher's Launch.
// Outside the global channels it starts nothing.
//
// serverList holds bare addresses ("host:port[/path]"); an empty list is filled from the
// "collector_servers" build setting (comma-separated). A ping is a GET of
// "https://<address>/ping" that must succeed within kPingTimeoutSeconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"

namespace Halvern {

// The index of the collector to use, given each one's answer time in milliseconds (none when it
// did not answer): the fastest, the earlier one on a tie, the first when none answered or a
// time is not below the largest 32-bit value.
std::size_t PreferredCollector(const std::vector<std::optional<std::int64_t>>& millis);

class IronHandle final : public engine::Component {
  ENGINE_OBJECT_TYPE(IronHandle, engine::Component, "Halvern.IronHandle")

 public:
  static constexpr float kPingTimeoutSeconds = 3.0f;
  // Automatic events: application start, end, crash and install.
  static constexpr std::int32_t kAutoTrackAll = 51;

  std::vector<std::string> serverList;
  static inline IronHandle* mInstance = nullptr;
  // A component that implements GameLaunch.
  engine::Ref<engine::Component> _GameLauncher;
  engine::Ref<engine::SceneObject> Trans_Parent;

  // The collector chosen by the last selection; empty before.
  const std::string& PreferredServer() const { return preferred_; }

 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  engine::Routine StartAnalytics();
  void Launch();

  std::string preferred_;
};

}  // namespace Halvern
