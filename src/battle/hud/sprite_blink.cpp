/*
 * Switches an image's material on and off, loading the shine material when it is first needed.
 * SetBlink records the wanted state, then applies the stored material or starts a load whose
 * completion looks at that state again. SetMaterial does the applying in both cases and looks the
 * shared property ids up if that has not happened yet.
 */
#include "battle/hud/sprite_blink.h"

#include "platform/engine/asset_store.h"
#include "platform/engine/material_properties.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui/graphic.h"

using engine::MaterialProperties;

// -1 means not looked up yet; SetMaterial tests this one id on behalf of all seven.
int SpriteBlink::glossColorId = -1;
int SpriteBlink::glossRotationId = -1;
int SpriteBlink::glossWidthId = -1;
int SpriteBlink::glossProgressFromId = -1;
int SpriteBlink::glossProgressToId = -1;
int SpriteBlink::glossTimeId = -1;
int SpriteBlink::glossDelayId = -1;

void SpriteBlink::Initialize() {
  glossColorId = MaterialProperties::IdOf("_GlossColor");
  glossRotationId = MaterialProperties::IdOf("_GlossRotation");
  glossWidthId = MaterialProperties::IdOf("_GlossWidth");
  glossProgressFromId = MaterialProperties::IdOf("_GlossProgressFrom");
  glossProgressToId = MaterialProperties::IdOf("_GlossProgressTo");
  glossTimeId = MaterialProperties::IdOf("_GlossTime");
  glossDelayId = MaterialProperties::IdOf("_GlossDelay");
}

void SpriteBlink::SetBlink(bool blink) {
  blink_ = blink;
  auto* image = GetSceneObject()->GetComponent<engine::Image>();
  if (image == nullptr) return;
  if (!blink) {
    // Only the image lets go of the material; the component keeps its own pointer, so the next
    // start needs no load.
    image->material.reset();
    return;
  }
  if (material) {
    SetMaterial(material);
    return;
  }
  // Stopping and starting again during a load ends here, and the pending load then applies the
  // material because blink_ is true again.
  if (loading_) return;
  loading_ = true;
  auto load = engine::AssetStore::Load<engine::Material>(kMaterialKey);
  load->OnCompleted([self = engine::Ref<SpriteBlink>(this)](engine::PendingOperation& operation) {
    SpriteBlink* blinker = self.Get();
    if (blinker == nullptr) return;
    // Cleared before the result is checked, so that after a failed load the next SetBlink(true)
    // can try again.
    blinker->loading_ = false;
    auto& loaded = static_cast<engine::AssetLoad<engine::Material>&>(operation);
    if (!loaded.Succeeded()) return;
    blinker->material = loaded.Result();
    if (blinker->blink_) blinker->SetMaterial(blinker->material);
  });
}

void SpriteBlink::SetMaterial(const std::shared_ptr<engine::Material>& m) {
  auto* image = GetSceneObject()->GetComponent<engine::Image>();
  if (image == nullptr) return;
  image->material = m;
  if (!m) return;
  if (glossColorId < 0) Initialize();
  // This is a reference, so the parameters are written into m itself and not into a copy.
  MaterialProperties& properties = m->properties;
  properties.SetColor(glossColorId, glossColor);
  properties.SetFloat(glossRotationId, gossRotation);
  properties.SetFloat(glossWidthId, glossWidth);
  properties.SetFloat(glossProgressFromId, glossProgressFrom);
  properties.SetFloat(glossProgressToId, glossProgressTo);
  properties.SetFloat(glossTimeId, glossTime);
  properties.SetFloat(glossDelayId, glossDelay);
}
