// Device behaviour a client asks for: whether it keeps running while in the background, whether
// touches beyond the first are reported, and whether the screen may dim and sleep. A headless
// device has no screen or touch panel; the values are kept so that code and tests can see what
// was asked. App::Reset() returns them to the defaults.
#pragma once

namespace engine {

struct DeviceSettings {
  bool runInBackground = false;
  bool multiTouch = true;
  bool screenMaySleep = true;

  static DeviceSettings& Current();
};

}  // namespace engine
