// A sproto schema: types (structs of tagged fields) and protocols, read from the binary form
// (itself a sproto message of the meta-schema, as the schema compiler and the scripts' own
// parser produce it). Every index and tag is checked when the schema is read, so encoders and
// decoders can trust it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::lua {

enum class SprotoKind { Integer, Boolean, String, Binary, Struct };

struct SprotoField {
  std::string name;
  int tag = 0;
  SprotoKind kind = SprotoKind::Integer;
  int type = -1;  // the struct's type index
  bool array = false;
  int key = -1;   // maps: the tag of the element field that keys the table
};

struct SprotoType {
  std::string name;
  std::vector<SprotoField> fields;  // ascending tags
  const SprotoField* FieldByTag(int tag) const;
};

struct SprotoProtocol {
  std::string name;
  int tag = 0;
  int request = -1;
  int response = -1;
};

class SprotoSchema {
 public:
  // Throws core::FormatError for anything malformed.
  static std::shared_ptr<const SprotoSchema> FromBinary(std::string_view binary);

  const std::vector<SprotoType>& Types() const { return types_; }
  const SprotoType& Type(int index) const { return types_.at(static_cast<std::size_t>(index)); }
  // -1 when absent.
  int FindType(std::string_view name) const;
  const SprotoProtocol* FindProtocol(std::string_view name) const;
  const SprotoProtocol* FindProtocol(int tag) const;

 private:
  std::vector<SprotoType> types_;
  std::vector<SprotoProtocol> protocols_;
};

}  // namespace engine::lua
