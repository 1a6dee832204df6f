// What IronHandle starts once the analytics service is up: the launcher's boot. The launcher
// component implements it; IronHandle finds it through its _GameLauncher reference.
#pragma once

namespace Halvern {

class GameLaunch {
 public:
  virtual ~GameLaunch() = default;
  virtual void Launch() = 0;
};

}  // namespace Halvern
