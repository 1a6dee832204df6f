/*
 * Registers the record enums with Lua, taking type names and enumerator names from TableEnumTraits
 * so that no name is repeated here.
 */
#include "table/records/record_bindings.h"

#include <string>

#include "platform/lua/binding.h"
#include "table/records/add_rule.h"
#include "table/records/atk_kind.h"
#include "table/records/att_type.h"
#include "table/records/attach_pos.h"
#include "table/records/buff_type.h"
#include "table/records/bullet_type.h"
#include "table/records/move_type.h"
#include "table/records/unlock_type.h"
#include "table/table_enum.h"

namespace {

// Works for an enum that has a TableEnumTraits specialization; without one the instantiation does
// not compile.
template <typename E>
void RegisterTableEnum(engine::lua::Registry& registry) {
  auto builder = registry.Enum<E>(std::string(TableEnumTraits<E>::kTypeName));
  // An enumerator missing from kNames gets no script name, even though C++ code can use it.
  for (const auto& entry : TableEnumTraits<E>::kNames) builder.Value(std::string(entry.name), entry.value);
}

}  // namespace

// A new record enum needs its own line here to reach the scripts.
void RegisterRecordEnumBindings(engine::lua::Registry& registry) {
  RegisterTableEnum<AddRule>(registry);
  RegisterTableEnum<AtkKind>(registry);
  RegisterTableEnum<AttachPos>(registry);
  RegisterTableEnum<AttType>(registry);
  RegisterTableEnum<BuffType>(registry);
  RegisterTableEnum<BulletType>(registry);
  RegisterTableEnum<MoveType>(registry);
  RegisterTableEnum<UnlockType>(registry);
}
