/*
 * Fills a bound object from JSON, by name from an object or by position from a list. Both ways go
 * through ReadMember, which puts the type and member name in front of a FormatError.
 */
#include "platform/lua/json_value.h"

namespace engine::lua {

namespace {

void ReadMember(const TypeBinding& type, void* object, const Member& member, const nlohmann::json& value,
                SceneReader& reader) {
  if (member.readJson == nullptr) {
    throw core::FormatError(type.DisplayName() + "." + member.name + " cannot be set from a file");
  }
  try {
    // The member may belong to a base type, so the object pointer is first converted to the
    // member's owner.
    member.readJson(type.Upcast(object, *member.owner), value, reader, member);
  } catch (const core::FormatError& error) {
    throw core::FormatError(type.DisplayName() + "." + member.name + ": " + error.what());
  }
}

}  // namespace

void ThrowJsonMismatch(const nlohmann::json& value, std::string_view expected) {
  throw core::FormatError(std::string(expected) + " expected, got " + value.type_name());
}

// Fields are written as they are met, so those set before a failing one keep their new values.
void ReadJsonFields(const TypeBinding& type, void* object, const nlohmann::json& fields, SceneReader& reader) {
  if (!fields.is_object()) ThrowJsonMismatch(fields, "object of field values");
  for (const auto& [name, value] : fields.items()) {
    const Member* member = type.FindMember(name);
    if (member == nullptr || (member->kind != MemberKind::Field && member->kind != MemberKind::Property)) {
      throw core::FormatError(type.DisplayName() + " has no field '" + name + "'");
    }
    ReadMember(type, object, *member, value, reader);
  }
}

void ReadJsonFieldList(const TypeBinding& type, void* object, const nlohmann::json& values, SceneReader& reader) {
  std::vector<const Member*> fields;
  for (const auto& member : type.members) {
    // Static members and properties take no position in the list.
    if (!member->isStatic && member->kind == MemberKind::Field) fields.push_back(member.get());
  }
  // The count is checked before the first write: two values for a three-field type leave the
  // object untouched.
  if (values.size() != fields.size()) {
    throw core::FormatError(type.DisplayName() + " takes " + std::to_string(fields.size()) + " values, got " +
                            std::to_string(values.size()));
  }
  for (std::size_t i = 0; i < fields.size(); ++i) ReadMember(type, object, *fields[i], values[i], reader);
}

}  // namespace engine::lua
