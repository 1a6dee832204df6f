#include "table/bindings.h"

#include "table/records/record_bindings.h"

void RegisterTableBindings(engine::lua::Registry& registry) {
  RegisterRecordEnumBindings(registry);
  RegisterCombatRecordBindings(registry);
  RegisterTowerRecordBindings(registry);
  RegisterProgressRecordBindings(registry);
  RegisterLevelRecordBindings(registry);
}
