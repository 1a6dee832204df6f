/*
 * Sets up materials, a draw list and a borrowed picture when enabled, and uses them to lay an
 * outline over each picture handed to ProcessImage. Adding or removing a highlighter changes the
 * set and marks it dirty; the draw list is refilled by the next ProcessImage that has something to
 * outline. The resources are created together in OnEnabled and dropped together in
 * ReleaseResources, so testing outlineMat alone tells whether the setup has been done.
 */
#include "battle/hud/highlight.h"

#include <algorithm>
#include <string>

#include "battle/base/battle_log.h"
#include "battle/hud/highlighter.h"
#include "platform/engine/gpu.h"
#include "platform/engine/material_properties.h"
#include "platform/engine/shader.h"
#include "platform/engine/ui/screen.h"

using engine::MaterialProperties;

namespace {

// The outline shader's passes: 0 blurs, 1 cuts the shapes out of the blur, 2 lays the result
// over the camera's picture.
constexpr int kOutlinePasses = 3;

struct PropertyIds {
  int outlineColor = MaterialProperties::IdOf("_OutlineCol");
  int offsets = MaterialProperties::IdOf("_offsets");
  int blurTexture = MaterialProperties::IdOf("_BlurTex");
  int outlineStrength = MaterialProperties::IdOf("_OutlineStrength");
};

// The function-local static looks the ids up once, on first use, instead of during static
// initialisation.
const PropertyIds& Ids() {
  static const PropertyIds ids;
  return ids;
}

}  // namespace

void Highlight::AddHighlighter(Highlighter* h) {
  if (h == nullptr) return;
  if (std::find(highlighters.begin(), highlighters.end(), engine::Ref<Highlighter>(h)) == highlighters.end()) {
    highlighters.emplace_back(h);
  }
  isDirty = true;
}

void Highlight::RemoveHighlighter(Highlighter* h) {
  // Refs whose highlighter no longer exists are dropped in the same sweep.
  std::erase_if(highlighters, [h](const engine::Ref<Highlighter>& held) { return held.Get() == h || !held; });
  isDirty = true;
}

// Each step halves the size: 1920 with downSample 1 gives 960. The clamp keeps the shift count in
// range, as shifting by a negative count or by the full width of an int is undefined.
int Highlight::Reduced(int size) const { return size >> std::clamp(downSample, 0, 30); }

void Highlight::OnEnabled() {
  const auto outline = engine::ShaderLibrary::Find(kOutlineShader);
  const auto prePass = engine::ShaderLibrary::Find(kPrePassShader);
  std::string missing;
  if (!outline || !outline->Supported() || outline->PassCount() < kOutlinePasses) {
    missing = std::string("a usable shader '") + kOutlineShader + "'";
  } else if (!prePass) {
    missing = std::string("the shader '") + kPrePassShader + "'";
  }
  if (!missing.empty()) {
    BattleLog::LogErrorFormat("Highlight on '{0}' turns itself off: it needs {1}", Name(), missing);
    SetEnabled(false);
    return;
  }
  outlinePrePassMat = std::make_shared<engine::Material>(prePass);
  outlineMat = std::make_shared<engine::Material>(outline);
  renderTexture = engine::RenderTarget::Borrow(Reduced(engine::Screen::Width()), Reduced(engine::Screen::Height()));
  commandBuffer = std::make_shared<engine::DrawList>(kDrawListName);
  commandBuffer->SetTarget(renderTexture);
  commandBuffer->ClearTarget(engine::Color::Black());
  outlinePrePassMat->properties.SetColor(Ids().outlineColor, outLineColor);
  isDirty = true;
}

void Highlight::OnDisabled() { ReleaseResources(); }

void Highlight::ReleaseResources() {
  engine::RenderTarget::GiveBack(renderTexture);
  renderTexture.reset();
  outlinePrePassMat.reset();
  outlineMat.reset();
  commandBuffer.reset();
}

void Highlight::Rebuild() {
  // Without this the commands of the previous set would stay in the list. The renderers are
  // collected during this rebuild, so the list reflects which descendants are active now.
  commandBuffer->Clear();
  commandBuffer->SetTarget(renderTexture);
  commandBuffer->ClearTarget(engine::Color::Black());
  for (const auto& held : highlighters) {
    if (Highlighter* highlighter = held.Get()) highlighter->FillRender(*commandBuffer, outlinePrePassMat);
  }
  isDirty = false;
}

void Highlight::ProcessImage(const std::shared_ptr<engine::RenderTarget>& source,
                             const std::shared_ptr<engine::RenderTarget>& destination) {
  // Highlighters destroyed since they were added leave the set (and the draw list).
  if (std::erase_if(highlighters, [](const engine::Ref<Highlighter>& held) { return !held; }) > 0) isDirty = true;
  // With nothing to outline the picture must still reach destination. isDirty is left as it is, so
  // a due rebuild waits for a later call.
  if (highlighters.empty() || !outlineMat || !source) {
    engine::Gpu::Copy(source, destination);
    return;
  }
  if (isDirty) Rebuild();
  const PropertyIds& ids = Ids();
  // Set on every call, so that a changed outLineColor reaches the material without a rebuild.
  outlinePrePassMat->properties.SetColor(ids.outlineColor, outLineColor);
  engine::Gpu::Run(*commandBuffer);
  const auto first = engine::RenderTarget::Borrow(Reduced(source->Width()), Reduced(source->Height()));
  const auto second = engine::RenderTarget::Borrow(Reduced(source->Width()), Reduced(source->Height()));
  engine::MaterialProperties& outline = outlineMat->properties;
  // The first round reads the sharp shapes, later rounds read the result of the one before, and
  // every round ends in second. An iteration of 2 makes three rounds, or six copies; 0 still blurs
  // once.
  for (int round = 0; round <= iteration; ++round) {
    outline.SetVector(ids.offsets, engine::Vector4(0, samplerScale, 0, 0));
    engine::Gpu::Copy(round == 0 ? renderTexture : second, first, outlineMat.get(), 0);
    outline.SetVector(ids.offsets, engine::Vector4(samplerScale, 0, 0, 0));
    engine::Gpu::Copy(first, second, outlineMat.get(), 0);
  }
  outline.SetPicture(ids.blurTexture, second);
  // The blur has only read renderTexture, so it still holds the sharp shapes to cut out of second.
  // first is free again and takes the outline.
  engine::Gpu::Copy(renderTexture, first, outlineMat.get(), 1);
  outline.SetPicture(ids.blurTexture, first);
  outline.SetFloat(ids.outlineStrength, outLineStrength);
  engine::Gpu::Copy(source, destination, outlineMat.get(), 2);
  engine::RenderTarget::GiveBack(first);
  engine::RenderTarget::GiveBack(second);
}
