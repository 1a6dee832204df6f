// Screen: the size of the (headless) display in pixels and whether it is full screen. The
// client sets the device's size; SetResolution is what the game asks for.
#pragma once

namespace engine {

class Screen {
 public:
  Screen() = delete;
  static int Width();
  static int Height();
  static bool FullScreen();
  static void SetResolution(int width, int height, bool fullScreen);
  // Restores the default 1080 x 1920 full screen (tests).
  static void Reset();
};

}  // namespace engine
