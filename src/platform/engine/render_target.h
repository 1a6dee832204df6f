// RenderTarget: a picture that drawing goes into (a camera's image, an effect's working
// picture). Headless it is its pixel size and a name. Targets are borrowed from a shared stock
// and given back, so effects that need working pictures every frame reuse them instead of
// making new ones. Main thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/engine/asset.h"

namespace engine {

class RenderTarget final : public Asset {
 public:
  static constexpr const char* kTypeName = "RenderTarget";
  // Throws std::invalid_argument for a size below 1 pixel.
  RenderTarget(std::string name, int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // A target of that size (a free one from the stock when there is one). Sizes below 1 pixel
  // become 1.
  static std::shared_ptr<RenderTarget> Borrow(int width, int height);
  // Returns a borrowed target to the stock; null is ignored, a target that is not out is a
  // console error.
  static void GiveBack(const std::shared_ptr<RenderTarget>& target);
  // Targets borrowed and not given back.
  static std::size_t BorrowedCount();
  // Empties the stock (tests).
  static void Reset();

 private:
  int width_;
  int height_;
};

}  // namespace engine
