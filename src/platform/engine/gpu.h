// Gpu: the drawing operations of the headless renderer. Nothing is drawn; each operation checks
// its arguments as a real device would (a pass the material's shader does not have is an
// error) and, while a GpuCapture is alive, is written down with what it was given, so tests
// can follow an effect's work step by step. Main thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/material_properties.h"
#include "platform/engine/render_target.h"

namespace engine {

class DrawList;
class Material;

// One operation as the capture saw it.
struct GpuCall {
  enum class Kind { Copy, Run };
  Kind kind = Kind::Copy;
  std::shared_ptr<RenderTarget> source;       // Copy; null for none
  std::shared_ptr<RenderTarget> destination;  // Copy; null for the screen
  std::string material;                       // Copy with a material: its name
  int pass = -1;                              // Copy with a material: the pass, -1 for all
  MaterialProperties properties;              // Copy with a material: its values at the time
  std::string drawList;                       // Run: the list's name
  std::size_t drawn = 0;                      // Run: renderers drawn
};

class Gpu {
 public:
  Gpu() = delete;

  // Draws source into destination (null: the screen) through the material's pass, or copies it
  // unchanged without a material. Throws std::out_of_range for a pass the material's shader
  // does not have.
  static void Copy(const std::shared_ptr<RenderTarget>& source, const std::shared_ptr<RenderTarget>& destination,
                   const Material* material = nullptr, int pass = -1);
  // Carries out a draw list; renderers destroyed since recording are skipped.
  static void Run(const DrawList& list);
};

// Records the Gpu's operations from construction to destruction; captures do not nest.
class GpuCapture {
 public:
  GpuCapture();
  ~GpuCapture();
  GpuCapture(const GpuCapture&) = delete;
  GpuCapture& operator=(const GpuCapture&) = delete;

  const std::vector<GpuCall>& Calls() const { return calls_; }
  // Copies made with that pass.
  std::size_t CopiesWithPass(int pass) const;
  void Clear() { calls_.clear(); }

 private:
  friend class Gpu;
  std::vector<GpuCall> calls_;
};

}  // namespace engine
