/*
 * Registers Unit with the Lua binding registry as Test.Unit, pairing script names with member
 * pointers so the binding tests can reach its fields, event, properties, methods and statics from
 * a script.
 */
#include "test_types.h"

namespace bindtest {

void RegisterUnit(engine::lua::Registry& r) {
  using engine::lua::Select;
  // Hit is overloaded, so a bare &Unit::Hit would be ambiguous; Select picks one signature per
  // line, and the three share one script name.
  r.Class<Unit>("Test.Unit")
      .Constructor<>()
      .Field("Life", &Unit::Life)
      .Field("Flying", &Unit::Flying)
      .Field("Speed", &Unit::Speed)
      .Field("Rank", &Unit::Rank)
      .Field("Id", &Unit::Id)
      .Field("Label", &Unit::Label)
      .Field("Where", &Unit::Where)
      .Field("Facing", &Unit::Facing)
      .Field("Tags", &Unit::Tags)
      .Field("Stats", &Unit::Stats)
      .Field("Modifier", &Unit::Modifier)
      .Field("Bonus", &Unit::Bonus)
      .Event("OnDamage", &Unit::OnDamage)
      .Property("Armor", &Unit::Armor, &Unit::SetArmor)
      .Property("Kind", &Unit::Kind)
      .Method("Damage", &Unit::Damage)
      .Method("Hit", Select<std::string(int)>(&Unit::Hit))
      .Method("Hit", Select<std::string(const std::string&)>(&Unit::Hit))
      .Method("Hit", Select<std::string(int, int)>(&Unit::Hit))
      .Method("TryHeal", &Unit::TryHeal)
      .Method("ApplyModifier", &Unit::ApplyModifier)
      .Static("Make", &Unit::Make)
      .StaticField("created", &Unit::created);
}

}  // namespace bindtest
