/*
 * Describes the HUD classes to the script registry in three groups: resource flights, bars and
 * cards, and blink and outline effects. RegisterBattleHudBindings is the entry point and names the
 * base, pool and render bindings before it runs the groups. The component classes are also
 * registered with engine::TypeRegistry; ResFly, which exposes static members only, is not. The
 * quoted strings are the names scripts use, so changing one breaks the scripts that rely on it.
 */
#include "battle/hud/bindings.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/base/bindings.h"
#include "battle/hud/blood_bar.h"
#include "battle/hud/highlight.h"
#include "battle/hud/highlighter.h"
#include "battle/hud/res_fly.h"
#include "battle/hud/sprite_blink.h"
#include "battle/hud/tower_card_item.h"
#include "battle/pool/bindings.h"
#include "platform/engine/render_bindings.h"
#include "platform/lua/binding.h"

namespace lua = engine::lua;

namespace {

void RegisterFlights(lua::Registry& registry) {
  registry.Enum<ResFly::ItemId>("ResFly.ItemId")
      .Value("Crystal", ResFly::ItemId::Crystal)
      .Value("Gold", ResFly::ItemId::Gold)
      .Value("Gem", ResFly::ItemId::Gem);
  // resPool goes through a getter that reads the static at each access, so scripts see the current
  // pool and not the one present at registration; no setter is given.
  registry.Class<ResFly>("ResFly")
      .StaticProperty("resPool", [] { return ResFly::resPool; })
      .Static("KindOf", &ResFly::KindOf)
      .Static("BattleFly", &ResFly::BattleFly)
      .Static("UIFly", &ResFly::UIFly)
      .Static("TowerCardFly", &ResFly::TowerCardFly);
}

void RegisterBars(lua::Registry& registry) {
  // A component class takes two steps: its type goes into the engine's registry here, and its
  // members are described to scripts below. A new component needs both.
  engine::TypeRegistry::Register<BloodBar>();
  engine::TypeRegistry::Register<TowerCardItem>();
  // Names such as mBeforBloodMax are spelled as in the class; script and C++ spelling have to
  // change together. HiddenTime goes through its accessors, while mHiddenTime reaches the field
  // directly.
  registry.Class<BloodBar>("BloodBar")
      .Base<engine::Component>()
      .Field("mBloodgreen", &BloodBar::mBloodgreen)
      .Field("mBloodred", &BloodBar::mBloodred)
      .Field("mBeforeBlood", &BloodBar::mBeforeBlood)
      .Field("mBeforBloodMax", &BloodBar::mBeforBloodMax)
      .Field("mRedBloodTimeShow", &BloodBar::mRedBloodTimeShow)
      .Field("mRedBloodTimeLeft", &BloodBar::mRedBloodTimeLeft)
      .Field("mIsCountRed", &BloodBar::mIsCountRed)
      .Field("mHiddenTime", &BloodBar::mHiddenTime)
      .Field("mHiddenTimeLeft", &BloodBar::mHiddenTimeLeft)
      .Field("mIsShow", &BloodBar::mIsShow)
      .Field("alwaysShow", &BloodBar::alwaysShow)
      .Property("HiddenTime", &BloodBar::HiddenTime, &BloodBar::SetHiddenTime)
      .Method("Init", &BloodBar::Init)
      .Method("UpdateBlood", &BloodBar::UpdateBlood);
  // shouldRelease and Picture have getters only, so scripts can read but not assign them; Target
  // and Atlas are plain fields.
  registry.Class<TowerCardItem>("TowerCardItem")
      .Base<engine::Component>()
      .Field("Target", &TowerCardItem::Target)
      .Field("Atlas", &TowerCardItem::Atlas)
      .Property("shouldRelease", &TowerCardItem::ShouldRelease)
      .Property("Picture", [](const TowerCardItem& item) { return item.Picture(); })
      .Method("OnModelChanged", &TowerCardItem::OnModelChanged);
}

void RegisterEffects(lua::Registry& registry) {
  engine::TypeRegistry::Register<SpriteBlink>();
  engine::TypeRegistry::Register<Highlight>();
  engine::TypeRegistry::Register<Highlighter>();
  engine::TypeRegistry::Register<HighlighterBlocker>();
  // Blink is read and written through its accessors, so an assignment from a script runs SetBlink;
  // IsLoading has no setter.
  registry.Class<SpriteBlink>("SpriteBlink")
      .Base<engine::Component>()
      .Field("glossColor", &SpriteBlink::glossColor)
      .Field("gossRotation", &SpriteBlink::gossRotation)
      .Field("glossWidth", &SpriteBlink::glossWidth)
      .Field("glossProgressFrom", &SpriteBlink::glossProgressFrom)
      .Field("glossProgressTo", &SpriteBlink::glossProgressTo)
      .Field("glossTime", &SpriteBlink::glossTime)
      .Field("glossDelay", &SpriteBlink::glossDelay)
      .Field("material", &SpriteBlink::material)
      .Property("Blink", &SpriteBlink::Blink, &SpriteBlink::SetBlink)
      .Property("IsLoading", &SpriteBlink::IsLoading)
      .Method("SetMaterial", &SpriteBlink::SetMaterial)
      .Static("Initialize", &SpriteBlink::Initialize);
  registry.Class<Highlighter>("Highlighter")
      .Base<engine::Component>()
      .Method("FillRender", [](Highlighter& highlighter, const std::shared_ptr<engine::DrawList>& commandBuffer,
                               const std::shared_ptr<engine::Material>& mat) {
        // The member function takes the draw list by reference, so a null pointer has to be
        // stopped before it is dereferenced; the material is passed on unchecked.
        if (!commandBuffer) throw std::invalid_argument("Highlighter.FillRender needs a draw list");
        highlighter.FillRender(*commandBuffer, mat);
      });
  // Exposes no members of its own, only the type and its component base.
  registry.Class<HighlighterBlocker>("HighlighterBlocker").Base<engine::Component>();
  // The materials, the render texture and the command buffer are read-only to scripts; the outline
  // settings from downSample to samplerScale can be assigned.
  registry.Class<Highlight>("Highlight")
      .Base<engine::Component>()
      .Field("isDirty", &Highlight::isDirty)
      .Property("highlighters",
                [](const Highlight& highlight) {
                  // Each read builds a new list, so changing it does not touch the Highlight;
                  // AddHighlighter and RemoveHighlighter are the way to do that.
                  std::vector<Highlighter*> live;
                  for (const auto& held : highlight.highlighters) {
                    // References whose object is gone are skipped: of three held with one
                    // destroyed, the script gets two.
                    if (Highlighter* h = held.Get()) live.push_back(h);
                  }
                  return live;
                })
      .ReadOnly("outlinePrePassMat", &Highlight::outlinePrePassMat)
      .ReadOnly("outlineMat", &Highlight::outlineMat)
      .ReadOnly("renderTexture", &Highlight::renderTexture)
      .ReadOnly("commandBuffer", &Highlight::commandBuffer)
      .Field("downSample", &Highlight::downSample)
      .Field("iteration", &Highlight::iteration)
      .Field("outLineColor", &Highlight::outLineColor)
      .Field("outLineStrength", &Highlight::outLineStrength)
      .Field("samplerScale", &Highlight::samplerScale)
      .Method("AddHighlighter", &Highlight::AddHighlighter)
      .Method("RemoveHighlighter", &Highlight::RemoveHighlighter);
}

}  // namespace

// The bindings of the other folders are requested by name first, then this folder's classes are
// added; a new group of HUD classes has to be called from here to reach the scripts.
void RegisterBattleHudBindings(lua::Registry& registry) {
  registry.Use("battle/base", RegisterBattleBaseBindings);
  registry.Use("battle/pool", RegisterBattlePoolBindings);
  registry.Use("engine/render", engine::RegisterEngineRenderBindings);
  RegisterFlights(registry);
  RegisterBars(registry);
  RegisterEffects(registry);
}
