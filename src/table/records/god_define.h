// A god (hero unit).
#pragma once

#include <cstdint>
#include <string>

#include "core/list.h"
#include "table/records/atk_kind.h"

template <typename R>
class TableSchema;

struct GodDefine {
  // Key of GetGodById.
  std::int32_t Id = 0;
  std::string Name;
  std::string Desc;
  std::int32_t UISort = 0;
  std::int32_t UnlockPve = 0;
  // Skill ids given to the god unit; the normal attack first.
  core::List<std::int32_t> Skills;
  std::string Skill1Name;
  std::string Skill1Desc;
  std::string Skill2Name;
  std::string Skill2Desc;
  // Blessings of the god's three blessing slots (BlessingDefine keys).
  std::int32_t Blessing1 = 0;
  std::int32_t Blessing2 = 0;
  std::int32_t Blessing3 = 0;
  std::int32_t GodItemId = 0;
  std::int32_t CardItemId = 0;
  std::string Model;
  core::List<std::string> Assets;
  ::AtkKind AtkKind = ::AtkKind::All;
  core::List<float> AtkLevel;
  // Element 0 is the reference cooldown that scales the normal-attack speed.
  core::List<float> CDLevel;
  core::List<float> RangeLevel;
  core::List<std::int32_t> Skins;
  std::int32_t DefaultSkin = 0;

  static const TableSchema<GodDefine>& Schema();
};
