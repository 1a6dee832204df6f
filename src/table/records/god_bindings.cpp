/*
 * Exposes the blessing, god, god skin and rune records to Lua. Each class gets a default
 * constructor and a list of fields, where the quoted name is the one scripts use and the member
 * pointer says what it reaches. Renaming a C++ member breaks the build here, but changing a quoted
 * name breaks only the scripts that use it, and only at run time.
 */
#include "table/records/record_bindings.h"

#include "platform/lua/binding.h"
#include "table/records/blessing_define.h"
#include "table/records/god_define.h"
#include "table/records/god_skin_define.h"
#include "table/records/rune_define.h"

void RegisterGodRecordBindings(engine::lua::Registry& registry) {
  // Only data members are bound; Schema stays on the C++ side. The script names of the AttType
  // values come from RegisterRecordEnumBindings.
  registry.Class<BlessingDefine>("BlessingDefine")
      .Constructor<>()
      .Field("Id", &BlessingDefine::Id)
      .Field("TowerKind", &BlessingDefine::TowerKind)
      .Field("AttType", &BlessingDefine::AttType)
      .Field("Init", &BlessingDefine::Init)
      .Field("Increase", &BlessingDefine::Increase)
      .Field("Name", &BlessingDefine::Name)
      .Field("Desc", &BlessingDefine::Desc);

  // The two skills' texts and the three blessings are separate numbered fields, not lists, so a
  // script must name the one it wants. Another numbered member would need a Field line of its own
  // here.
  registry.Class<GodDefine>("GodDefine")
      .Constructor<>()
      .Field("Id", &GodDefine::Id)
      .Field("Name", &GodDefine::Name)
      .Field("Desc", &GodDefine::Desc)
      .Field("UISort", &GodDefine::UISort)
      .Field("UnlockPve", &GodDefine::UnlockPve)
      .Field("Skills", &GodDefine::Skills)
      .Field("Skill1Name", &GodDefine::Skill1Name)
      .Field("Skill1Desc", &GodDefine::Skill1Desc)
      .Field("Skill2Name", &GodDefine::Skill2Name)
      .Field("Skill2Desc", &GodDefine::Skill2Desc)
      .Field("Blessing1", &GodDefine::Blessing1)
      .Field("Blessing2", &GodDefine::Blessing2)
      .Field("Blessing3", &GodDefine::Blessing3)
      .Field("GodItemId", &GodDefine::GodItemId)
      .Field("CardItemId", &GodDefine::CardItemId)
      .Field("Model", &GodDefine::Model)
      .Field("Assets", &GodDefine::Assets)
      .Field("AtkKind", &GodDefine::AtkKind)
      .Field("AtkLevel", &GodDefine::AtkLevel)
      .Field("CDLevel", &GodDefine::CDLevel)
      .Field("RangeLevel", &GodDefine::RangeLevel)
      .Field("Skins", &GodDefine::Skins)
      .Field("DefaultSkin", &GodDefine::DefaultSkin);

  // Model is also a field name of GodDefine; the two are bound to different members, so which one
  // a script reads depends on the object it holds.
  registry.Class<GodSkinDefine>("GodSkinDefine")
      .Constructor<>()
      .Field("Id", &GodSkinDefine::Id)
      .Field("Icon", &GodSkinDefine::Icon)
      .Field("Name", &GodSkinDefine::Name)
      .Field("Desc", &GodSkinDefine::Desc)
      .Field("God", &GodSkinDefine::God)
      .Field("Param", &GodSkinDefine::Param)
      .Field("Model", &GodSkinDefine::Model);

  // ShowValue and Value are bound as two independent fields, so a script that changes one leaves
  // the other as it was.
  registry.Class<RuneDefine>("RuneDefine")
      .Constructor<>()
      .Field("Id", &RuneDefine::Id)
      .Field("DropWeight", &RuneDefine::DropWeight)
      .Field("ShowValue", &RuneDefine::ShowValue)
      .Field("Value", &RuneDefine::Value)
      .Field("LevelMax", &RuneDefine::LevelMax)
      .Field("CountMax", &RuneDefine::CountMax)
      .Field("ItemId", &RuneDefine::ItemId)
      .Field("Quality", &RuneDefine::Quality)
      .Field("Kind", &RuneDefine::Kind)
      .Field("RefreshKind", &RuneDefine::RefreshKind);
}
