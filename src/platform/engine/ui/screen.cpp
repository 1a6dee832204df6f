/*
 * Keeps one display mode for the whole process, created with the defaults on first use.
 */
#include "platform/engine/ui/screen.h"

namespace engine {

namespace {
struct Mode {
  int width = 1080;
  int height = 1920;
  bool fullScreen = true;
};
Mode& Current() {
  static Mode mode;
  return mode;
}
}  // namespace

int Screen::Width() { return Current().width; }
int Screen::Height() { return Current().height; }
bool Screen::FullScreen() { return Current().fullScreen; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
  // A non-positive side rejects the whole request, so the full-screen flag stays as it was too.
  if (width <= 0 || height <= 0) return;
  Current() = {width, height, fullScreen};
}

void Screen::Reset() { Current() = Mode{}; }

}  // namespace engine
