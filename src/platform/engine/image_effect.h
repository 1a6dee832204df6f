// Image effects: components on a camera's object that rework the camera's picture after it has
// been drawn (outlines, blurs). RenderCamera draws one camera: it borrows the camera's picture
// at the screen's size and hands it through every enabled effect on the camera's object, in
// component order, the last one drawing to the screen; with no effect the picture is copied to
// the screen unchanged. The headless renderer draws a camera only when asked to. Main thread.
#pragma once

#include <memory>

#include "platform/engine/render_target.h"

namespace engine {

class Camera;

class ImageEffect {
 public:
  virtual ~ImageEffect() = default;
  // Draws source, reworked, into destination (null: the screen).
  virtual void ProcessImage(const std::shared_ptr<RenderTarget>& source,
                            const std::shared_ptr<RenderTarget>& destination) = 0;
};

void RenderCamera(Camera& camera);

}  // namespace engine
