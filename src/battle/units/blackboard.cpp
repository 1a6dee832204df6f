/*
 * Looks up named numbers for skill configurations. The three value getters share Find and differ
 * in how they convert the number and report a missing name.
 */
#include "battle/units/blackboard.h"

#include "battle/base/battle_log.h"
#include "core/saturate.h"

std::shared_ptr<Blackboard> Blackboard::instance;

// The pointer refers into blackboardFields and is valid only while that list is unchanged.
const BlackboardField* Blackboard::Find(std::string_view name) const {
  for (const auto& field : blackboardFields) {
    if (field.name != name) continue;
    // A namesake with any other type value is passed over, so a later field of that name can still
    // match.
    if (field.fieldType == BlackboardFieldType::Int || field.fieldType == BlackboardFieldType::Float) return &field;
  }
  return nullptr;
}

float Blackboard::GetBlackboardFloatValue(std::string_view name) const {
  const BlackboardField* field = Find(name);
  if (field == nullptr) return 0;
  return field->fieldType == BlackboardFieldType::Int ? static_cast<float>(field->intValue) : field->floatValue;
}

std::int32_t Blackboard::GetBlackboardIntValue(std::string_view name) const {
  const BlackboardField* field = Find(name);
  if (field == nullptr) return 0;
  return field->fieldType == BlackboardFieldType::Int ? field->intValue
                                                      : core::SaturatingCast<std::int32_t>(field->floatValue);
}

// Unlike the two getters above, this one lets a caller tell a missing name from a stored 0.
std::optional<std::variant<std::int32_t, float>> Blackboard::GetBlackboardValue(std::string_view name) const {
  const BlackboardField* field = Find(name);
  if (field == nullptr) return std::nullopt;
  if (field->fieldType == BlackboardFieldType::Int) return field->intValue;
  return field->floatValue;
}

std::optional<core::List<std::string>> Blackboard::GetBlackboardFields() {
  if (!instance) {
    BattleLog::Log("skillCfg install is null");
    return std::nullopt;
  }
  core::List<std::string> names;
  // Lists every name, including duplicates and fields that Find would skip.
  for (const auto& field : instance->blackboardFields) names.Add(field.name);
  return names;
}
