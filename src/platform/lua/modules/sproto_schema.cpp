/*
 * Builds a schema from its binary form in several passes, because a field may refer to a type that
 * comes later. The first pass copies names and numbers out of the message and keeps the unresolved
 * fields beside the types. The next resolves kinds and type indexes and sorts the fields by tag;
 * the last ones check map keys, type names and protocols. A failure throws, so callers get a
 * finished schema or none. Lookups return pointers into its vectors, valid while the schema lives.
 */
#include "platform/lua/modules/sproto_schema.h"

#include <algorithm>
#include <set>

#include "core/errors.h"
#include "platform/lua/modules/sproto_reader.h"
#include "platform/lua/modules/sproto_writer.h"

namespace engine::lua {

namespace {

[[noreturn]] void Bad(const std::string& what) { throw core::FormatError("bad sproto schema: " + what); }

std::int64_t IntegerOf(const SprotoValue& value) {
  return value.inSlot ? value.slotValue : SprotoDataInteger(value.data);
}

// A field as read, before its type number can be checked. Both numbers are kept because the
// meaning of type depends on buildin: without a buildin it is a type index, with buildin 2 it
// tells binary from string. -1 means absent.
struct RawField {
  SprotoField field;
  std::int64_t buildin = -1;
  std::int64_t type = -1;
};

RawField ReadField(std::string_view message) {
  RawField raw;
  // The default tag 0 is a valid tag, so -1 marks a field whose message gives none; FromBinary
  // then rejects it.
  raw.field.tag = -1;
  SprotoReader reader(message);
  SprotoValue value;
  while (reader.Next(value)) {
    switch (value.tag) {
      case 0:
        raw.field.name = std::string(value.data);
        break;
      case 1:
        raw.buildin = IntegerOf(value);
        break;
      case 2:
        raw.type = IntegerOf(value);
        break;
      case 3:
        // Clamped before narrowing to int, so a huge value can't wrap into the valid range:
        // 4294967301 becomes kSprotoMaxTag + 1, not 5, and is rejected later.
        raw.field.tag = static_cast<int>(std::clamp<std::int64_t>(IntegerOf(value), -1, kSprotoMaxTag + 1));
        break;
      case 4:
        raw.field.array = value.inSlot && value.slotValue != 0;
        break;
      case 5:
        // -1 means no key. A key over the limit becomes a tag that no accepted field has, so the
        // key check fails.
        raw.field.key = static_cast<int>(std::clamp<std::int64_t>(IntegerOf(value), -1, kSprotoMaxTag + 1));
        break;
      default:
        break;  // newer schema fields are ignored
    }
  }
  return raw;
}

}  // namespace

// A binary search, so it gives right answers only once the fields are sorted by tag.
const SprotoField* SprotoType::FieldByTag(int tag) const {
  auto found = std::lower_bound(fields.begin(), fields.end(), tag,
                                [](const SprotoField& field, int wanted) { return field.tag < wanted; });
  return found != fields.end() && found->tag == tag ? &*found : nullptr;
}

std::shared_ptr<const SprotoSchema> SprotoSchema::FromBinary(std::string_view binary) {
  auto schema = std::make_shared<SprotoSchema>();
  std::vector<std::vector<RawField>> rawFields;
  SprotoReader group(binary);
  SprotoValue value;
  while (group.Next(value)) {
    // Types and protocols are both arrays and so come from the data part. Unknown tags held in a
    // slot are refused too.
    if (value.inSlot) Bad("group field in a slot");
    if (value.tag == 0) {
      for (std::string_view typeMessage : SprotoBytesArray(value.data)) {
        SprotoType type;
        std::vector<RawField> fields;
        SprotoReader reader(typeMessage);
        SprotoValue part;
        while (reader.Next(part)) {
          if (part.tag == 0) type.name = std::string(part.data);
          if (part.tag == 1) {
            for (std::string_view fieldMessage : SprotoBytesArray(part.data)) fields.push_back(ReadField(fieldMessage));
          }
        }
        schema->types_.push_back(std::move(type));
        // Pushed together with the type, so that rawFields[t] belongs to types_[t] in the next
        // pass.
        rawFields.push_back(std::move(fields));
      }
    } else if (value.tag == 1) {
      for (std::string_view protocolMessage : SprotoBytesArray(value.data)) {
        SprotoProtocol protocol;
        protocol.tag = -1;
        SprotoReader reader(protocolMessage);
        SprotoValue part;
        while (reader.Next(part)) {
          // Negative numbers become -1, which for request and response means none, and a huge
          // index stays above the type count instead of wrapping to a small one.
          const auto clampIndex = [&] { return static_cast<int>(std::clamp<std::int64_t>(IntegerOf(part), -1, 1 << 30)); };
          if (part.tag == 0) protocol.name = std::string(part.data);
          if (part.tag == 1) protocol.tag = clampIndex();
          if (part.tag == 2) protocol.request = clampIndex();
          if (part.tag == 3) protocol.response = clampIndex();
        }
        schema->protocols_.push_back(std::move(protocol));
      }
    }
  }

  // All types are known from here on, so indexes can be checked against the final count: with 3
  // types, 0 to 2 are valid.
  const auto typeCount = static_cast<std::int64_t>(schema->types_.size());
  for (std::size_t t = 0; t < schema->types_.size(); ++t) {
    SprotoType& type = schema->types_[t];
    if (type.name.empty()) Bad("a type without a name");
    for (RawField& raw : rawFields[t]) {
      SprotoField& field = raw.field;
      if (field.name.empty()) Bad("a field of " + type.name + " without a name");
      if (field.tag < 0 || field.tag > kSprotoMaxTag) Bad("field " + type.name + "." + field.name + " has a bad tag");
      if (raw.buildin >= 0) {
        if (raw.buildin == 0) field.kind = SprotoKind::Integer;
        else if (raw.buildin == 1) field.kind = SprotoKind::Boolean;
        else if (raw.buildin == 2) field.kind = raw.type == 1 ? SprotoKind::Binary : SprotoKind::String;
        else Bad("field " + type.name + "." + field.name + " has an unknown built-in type");
      } else {
        if (raw.type < 0 || raw.type >= typeCount) Bad("field " + type.name + "." + field.name + " names no type");
        field.kind = SprotoKind::Struct;
        field.type = static_cast<int>(raw.type);
      }
      type.fields.push_back(field);
    }
    // FieldByTag needs this order, and so does the duplicate check below, which compares
    // neighbours only.
    std::sort(type.fields.begin(), type.fields.end(),
              [](const SprotoField& a, const SprotoField& b) { return a.tag < b.tag; });
    for (std::size_t i = 1; i < type.fields.size(); ++i) {
      if (type.fields[i].tag == type.fields[i - 1].tag) Bad("two fields of " + type.name + " share a tag");
    }
  }
  // Map keys: an integer, string or boolean field of the element type.
  for (SprotoType& type : schema->types_) {
    // This is a loop of its own because the element type may come after the current one, and
    // FieldByTag works only when that type's fields are filled in and sorted.
    for (SprotoField& field : type.fields) {
      if (field.key < 0) continue;
      // Only an array of structs can be a map; for anything else key stays null and the check
      // below throws.
      const SprotoField* key = field.kind == SprotoKind::Struct && field.array
                                   ? schema->types_[static_cast<std::size_t>(field.type)].FieldByTag(field.key)
                                   : nullptr;
      if (key == nullptr || key->array || key->kind == SprotoKind::Struct) {
        Bad("map " + type.name + "." + field.name + " has a bad key");
      }
    }
  }
  // FindType returns the first match, so a second type of the same name could never be found by
  // name.
  std::set<std::string> names;
  for (const SprotoType& type : schema->types_) {
    if (!names.insert(type.name).second) Bad("type " + type.name + " is defined twice");
  }
  for (const SprotoProtocol& protocol : schema->protocols_) {
    if (protocol.name.empty() || protocol.tag < 0) Bad("a protocol without a name or tag");
    // The comparison is signed, so the -1 of a protocol without a request or response passes.
    if (protocol.request >= typeCount || protocol.response >= typeCount) Bad("protocol " + protocol.name + " names no type");
  }
  return schema;
}

int SprotoSchema::FindType(std::string_view name) const {
  for (std::size_t i = 0; i < types_.size(); ++i) {
    if (types_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const SprotoProtocol* SprotoSchema::FindProtocol(std::string_view name) const {
  for (const SprotoProtocol& protocol : protocols_) {
    if (protocol.name == name) return &protocol;
  }
  return nullptr;
}

const SprotoProtocol* SprotoSchema::FindProtocol(int tag) const {
  for (const SprotoProtocol& protocol : protocols_) {
    if (protocol.tag == tag) return &protocol;
  }
  return nullptr;
}

}  // namespace engine::lua
