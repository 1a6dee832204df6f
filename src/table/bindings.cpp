/*
 * Passes one registry through eight binding functions in a fixed sequence, the record enumerations
 * first and then the record types.
 */
#include "table/bindings.h"

#include "table/records/record_bindings.h"

void RegisterTableBindings(engine::lua::Registry& registry) {
  RegisterRecordEnumBindings(registry);
  RegisterUnitRecordBindings(registry);
  RegisterBulletRecordBindings(registry);
  RegisterTowerRecordBindings(registry);
  RegisterTowerCardRecordBindings(registry);
  RegisterGodRecordBindings(registry);
  RegisterTechRecordBindings(registry);
  RegisterLevelRecordBindings(registry);
}
