/*
 * Turns drawing calls into log entries: Copy and Run each build a GpuCall and append it to the
 * capture that is registered at that moment, or return without a record when there is none.
 * Registration is one process-wide pointer, set by GpuCapture's constructor and cleared by its
 * destructor.
 */
#include "platform/engine/gpu.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/engine/draw_list.h"
#include "platform/engine/ui/picture_assets.h"

namespace engine {
namespace {

GpuCapture*& ActiveCapture() {
  static GpuCapture* capture = nullptr;
  return capture;
}

}  // namespace

void Gpu::Copy(const std::shared_ptr<RenderTarget>& source, const std::shared_ptr<RenderTarget>& destination,
               const Material* material, int pass) {
  // Checked before looking for a capture, so a wrong pass throws even when nothing is recording.
  // With two passes, -1, 0 and 1 are accepted and 2 throws.
  if (material != nullptr && material->shader && (pass < -1 || pass >= material->shader->PassCount())) {
    throw std::out_of_range("shader '" + material->shader->Name() + "' has no pass " + std::to_string(pass));
  }
  GpuCapture* capture = ActiveCapture();
  if (capture == nullptr) return;
  GpuCall call;
  call.kind = GpuCall::Kind::Copy;
  call.source = source;
  call.destination = destination;
  if (material != nullptr) {
    call.material = material->Name();
    call.pass = pass;
    // Copied by value, so changing the material later does not alter the record.
    call.properties = material->properties;
  }
  capture->calls_.push_back(std::move(call));
}

void Gpu::Run(const DrawList& list) {
  const auto drawn = static_cast<std::size_t>(std::count_if(list.Steps().begin(), list.Steps().end(), [](const DrawStep& step) {
    return step.kind == DrawStep::Kind::Draw && step.renderer.Get() != nullptr;
  }));
  GpuCapture* capture = ActiveCapture();
  if (capture == nullptr) return;
  GpuCall call;
  call.kind = GpuCall::Kind::Run;
  call.drawList = list.Name();
  call.drawn = drawn;
  capture->calls_.push_back(std::move(call));
}

GpuCapture::GpuCapture() {
  // Throwing here leaves the first capture registered, because the destructor does not run for an
  // object whose constructor threw.
  if (ActiveCapture() != nullptr) throw std::logic_error("a GpuCapture is already recording");
  ActiveCapture() = this;
}

GpuCapture::~GpuCapture() { ActiveCapture() = nullptr; }

std::size_t GpuCapture::CopiesWithPass(int pass) const {
  return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [pass](const GpuCall& call) {
    // Plain copies keep the default pass -1; the name test stops them from counting as copies with
    // pass -1.
    return call.kind == GpuCall::Kind::Copy && !call.material.empty() && call.pass == pass;
  }));
}

}  // namespace engine
