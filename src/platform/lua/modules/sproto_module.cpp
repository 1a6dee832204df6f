/*
 * Gives Lua scripts functions to compile sproto schemas, load them, and convert between Lua tables
 * and sproto messages. A script gets a schema userdata from newproto, obtains type userdata from
 * it through querytype or protocol, and passes those to encode, decode and default. Schema and
 * type userdata share ownership of one read-only schema, so a type stays usable after its schema
 * handle is deleted. Encoding and decoding both recurse along the schema, working on the Lua stack
 * with the same depth limit.
 */
#include "platform/lua/modules/sproto_module.h"

#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "core/errors.h"
#include "platform/lua/guard.h"
#include "platform/lua/modules/sproto_compiler.h"
#include "platform/lua/modules/sproto_pack.h"
#include "platform/lua/modules/sproto_reader.h"
#include "platform/lua/modules/sproto_schema.h"
#include "platform/lua/modules/sproto_writer.h"

namespace engine::lua {

namespace {

constexpr const char* kSchemaMeta = "sproto.schema";
constexpr const char* kTypeMeta = "sproto.type";
// The top-level struct has depth 0, so depth 64 is still accepted and 65 throws. The limit also
// stops the encoder on a Lua table that contains itself through a recursive type.
constexpr int kMaxDepth = 64;

using SchemaPtr = std::shared_ptr<const SprotoSchema>;

// The content of a type userdata. It owns a share of the schema, because the index means nothing
// without the schema it belongs to.
struct TypeRef {
  SchemaPtr schema;
  int index = 0;
};

// Leaves an empty value behind, so that a second __gc call (scripts can reach it) is harmless.
template <typename T>
int Destroy(lua_State* L) {
  T* object = static_cast<T*>(lua_touserdata(L, 1));
  object->~T();
  new (object) T();
  return 0;
}

// The object is constructed before the metatable is attached, so __gc cannot run on raw memory.
// The new userdata stays on top of the stack, and the returned pointer is valid only while Lua
// keeps that userdata alive.
template <typename T>
T* New(lua_State* L, const char* metatable, T value) {
  T* object = new (lua_newuserdatauv(L, sizeof(T), 0)) T(std::move(value));
  luaL_setmetatable(L, metatable);
  return object;
}

// Rejects a handle that deleteproto has emptied. The userdata outlives its schema, so passing the
// metatable check alone does not mean there is a schema to use.
const SprotoSchema& CheckSchema(lua_State* L, int index) {
  auto& schema = *static_cast<SchemaPtr*>(luaL_checkudata(L, index, kSchemaMeta));
  if (schema == nullptr) luaL_error(L, "the sproto schema was deleted");
  return *schema;
}

// Returns the shared pointer itself, possibly null, for callers that reset it or hand out further
// shares. Those that go on to use the schema call CheckSchema first.
SchemaPtr& SchemaHandle(lua_State* L, int index) { return *static_cast<SchemaPtr*>(luaL_checkudata(L, index, kSchemaMeta)); }

const TypeRef& CheckType(lua_State* L, int index) { return *static_cast<TypeRef*>(luaL_checkudata(L, index, kTypeMeta)); }

// Pushes exactly one value in either case. A negative index stands for a missing request or
// response and becomes nil.
void PushType(lua_State* L, const SchemaPtr& schema, int index) {
  if (index < 0) {
    lua_pushnil(L);
  } else {
    New(L, kTypeMeta, TypeRef{schema, index});
  }
}

// Type names are full dotted names, so a message reads for instance "Person.PhoneNumber.number".
std::string Where(const SprotoType& type, const SprotoField& field) { return type.name + "." + field.name; }

// `index` must still hold the offending value, since its Lua type name goes into the message.
[[noreturn]] void Mismatch(lua_State* L, const SprotoType& type, const SprotoField& field, const char* expected, int index) {
  throw std::runtime_error("sproto encode: " + Where(type, field) + " must be " + expected + ", got " +
                           luaL_typename(L, index));
}

std::string EncodeStruct(lua_State* L, const SprotoSchema& schema, int typeIndex, int table, int depth);

// lua_tointegerx also converts numeric strings, which the separate type check refuses. A float
// with an integral value passes: 3.0 encodes as 3, while 3.5 and "3" are mismatches.
std::int64_t EncodeInteger(lua_State* L, const SprotoType& type, const SprotoField& field, int index) {
  int exact = 0;
  const lua_Integer value = lua_tointegerx(L, index, &exact);
  if (lua_type(L, index) != LUA_TNUMBER || exact == 0) Mismatch(L, type, field, "an integer", index);
  return value;
}

// Produces the bytes of a value that is not an integer or boolean: a nested message for a struct,
// the raw string otherwise.
std::string EncodeElement(lua_State* L, const SprotoSchema& schema, const SprotoType& type, const SprotoField& field,
                          int index, int depth) {
  if (field.kind == SprotoKind::Struct) {
    if (lua_type(L, index) != LUA_TTABLE) Mismatch(L, type, field, "a table", index);
    return EncodeStruct(L, schema, field.type, index, depth + 1);
  }
  // Numbers are refused rather than converted. lua_tolstring would change a number in place on the
  // stack, and the explicit length below keeps embedded zero bytes.
  if (lua_type(L, index) != LUA_TSTRING) Mismatch(L, type, field, "a string", index);
  std::size_t length = 0;
  const char* text = lua_tolstring(L, index, &length);
  return std::string(text, length);
}

// Collects the elements in a C++ container first and writes the field in one call. Only the
// container that matches field.kind is filled; strings, binaries and structs share `items`.
void EncodeArray(lua_State* L, SprotoWriter& writer, const SprotoSchema& schema, const SprotoType& type,
                 const SprotoField& field, int table, int depth) {
  if (lua_type(L, table) != LUA_TTABLE) Mismatch(L, type, field, "a table", table);
  // Arrays run 1..#t; maps take every value of the table.
  const bool map = field.key >= 0;
  std::vector<std::int64_t> integers;
  std::vector<bool> booleans;
  std::vector<std::string> items;
  // Takes an absolute stack index, because encoding a struct element pushes more values and would
  // shift a relative one.
  auto take = [&](int index) {
    switch (field.kind) {
      case SprotoKind::Integer:
        integers.push_back(EncodeInteger(L, type, field, index));
        break;
      case SprotoKind::Boolean:
        if (lua_type(L, index) != LUA_TBOOLEAN) Mismatch(L, type, field, "booleans", index);
        booleans.push_back(lua_toboolean(L, index) != 0);
        break;
      default:
        items.push_back(EncodeElement(L, schema, type, field, index, depth));
    }
  };
  // The table's own keys are dropped here: the decoder rebuilds them from the key field inside
  // each element. Elements are written in lua_next order, which is unspecified.
  if (map) {
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
      take(lua_gettop(L));
      // Pops the value but leaves the key, which lua_next needs to find the following entry.
      lua_pop(L, 1);
    }
  } else {
    // Length and elements are read raw, without metamethods. A nil hole below the length is not
    // skipped but reported as a mismatch.
    const auto count = static_cast<lua_Integer>(lua_rawlen(L, table));
    for (lua_Integer i = 1; i <= count; ++i) {
      lua_rawgeti(L, table, i);
      take(lua_gettop(L));
      lua_pop(L, 1);
    }
  }
  if (field.kind == SprotoKind::Integer) {
    writer.IntegerArray(field.tag, integers);
  } else if (field.kind == SprotoKind::Boolean) {
    // vector<bool> packs its bits and has no bool storage a span could point to, hence the copy
    // into a plain array.
    const std::unique_ptr<bool[]> flags(new bool[booleans.size()]);
    std::copy(booleans.begin(), booleans.end(), flags.get());
    writer.BooleanArray(field.tag, std::span<const bool>(flags.get(), booleans.size()));
  } else {
    writer.BytesArray(field.tag, items);
  }
}

// Walks the schema's fields rather than the table's keys, so table entries unknown to the schema
// are ignored. `table` must be an absolute index, as values are pushed above it.
std::string EncodeStruct(lua_State* L, const SprotoSchema& schema, int typeIndex, int table, int depth) {
  if (depth > kMaxDepth) throw std::runtime_error("sproto encode: tables nested too deep");
  // Lua guarantees only a limited number of free slots per C call, and the recursion stays within
  // one call, so every level reserves its own.
  if (!lua_checkstack(L, 8)) throw std::runtime_error("sproto encode: stack overflow");
  const SprotoType& type = schema.Type(typeIndex);
  SprotoWriter writer;
  for (const SprotoField& field : type.fields) {
    lua_getfield(L, table, field.name.c_str());
    const int value = lua_gettop(L);
    // A nil field is simply left out of the message; false, 0 and empty tables are written.
    if (lua_type(L, value) != LUA_TNIL) {
      if (field.array) {
        EncodeArray(L, writer, schema, type, field, value, depth);
      } else if (field.kind == SprotoKind::Integer) {
        writer.Integer(field.tag, EncodeInteger(L, type, field, value));
      } else if (field.kind == SprotoKind::Boolean) {
        if (lua_type(L, value) != LUA_TBOOLEAN) Mismatch(L, type, field, "a boolean", value);
        writer.Boolean(field.tag, lua_toboolean(L, value) != 0);
      } else {
        writer.Bytes(field.tag, EncodeElement(L, schema, type, field, value, depth));
      }
    }
    lua_pop(L, 1);
  }
  return writer.Finish();
}

// For a value whose form on the wire does not fit the field's declared kind.
[[noreturn]] void BadValue(const SprotoType& type, const SprotoField& field) {
  throw core::FormatError("sproto decode: bad value for " + Where(type, field));
}

// Decodes `message` into the table on top of the stack; returns the bytes used.
std::size_t DecodeStruct(lua_State* L, const SprotoSchema& schema, int typeIndex, std::string_view message, int depth);

// Leaves the new table on top of the stack for the caller to store. The depth goes up here, so
// callers pass their own depth.
void PushDecodedStruct(lua_State* L, const SprotoSchema& schema, int typeIndex, std::string_view message, int depth) {
  lua_newtable(L);
  DecodeStruct(L, schema, typeIndex, message, depth + 1);
}

// Leaves one new table on the stack: a list counted from 1, or, for a struct array with a key, a
// map from key value to element.
void DecodeArray(lua_State* L, const SprotoSchema& schema, const SprotoType& type, const SprotoField& field,
                 std::string_view data, int depth) {
  lua_newtable(L);
  lua_Integer i = 0;
  switch (field.kind) {
    case SprotoKind::Integer:
      for (std::int64_t value : SprotoIntegerArray(data)) {
        lua_pushinteger(L, value);
        lua_rawseti(L, -2, ++i);
      }
      return;
    case SprotoKind::Boolean:
      for (bool value : SprotoBooleanArray(data)) {
        lua_pushboolean(L, value ? 1 : 0);
        lua_rawseti(L, -2, ++i);
      }
      return;
    case SprotoKind::String:
    case SprotoKind::Binary:
      for (std::string_view item : SprotoBytesArray(data)) {
        lua_pushlstring(L, item.data(), item.size());
        lua_rawseti(L, -2, ++i);
      }
      return;
    case SprotoKind::Struct: {
      // field.key holds the tag of the key field in the element type, so it is looked up there and
      // not in `type`.
      const SprotoField* key = field.key >= 0 ? schema.Type(field.type).FieldByTag(field.key) : nullptr;
      for (std::string_view item : SprotoBytesArray(data)) {
        PushDecodedStruct(L, schema, field.type, item, depth);
        if (key == nullptr) {
          lua_rawseti(L, -2, ++i);
          continue;
        }
        // An absent key must be caught before lua_rawset, which does not accept nil as a key.
        if (lua_getfield(L, -1, key->name.c_str()) == LUA_TNIL) {
          throw core::FormatError("sproto decode: an element of " + Where(type, field) + " has no key");
        }
        // The stack holds map, element, key; the insert makes it map, key, element, the order
        // lua_rawset expects. If two elements have the same key, the later one replaces the
        // earlier.
        lua_insert(L, -2);
        lua_rawset(L, -3);
      }
      return;
    }
  }
}

std::size_t DecodeStruct(lua_State* L, const SprotoSchema& schema, int typeIndex, std::string_view message, int depth) {
  if (depth > kMaxDepth) throw core::FormatError("sproto decode: structs nested too deep");
  if (!lua_checkstack(L, 8)) throw std::runtime_error("sproto decode: stack overflow");
  // Remembered as an absolute index, because the field value is on top of the table when it is
  // stored.
  const int table = lua_gettop(L);
  const SprotoType& type = schema.Type(typeIndex);
  SprotoReader reader(message);
  SprotoValue value;
  while (reader.Next(value)) {
    const SprotoField* field = type.FieldByTag(value.tag);
    if (field == nullptr) continue;  // a newer sender's field
    if (field->array) {
      // Arrays are accepted only as data, never as a value held in the slot.
      if (value.inSlot) BadValue(type, *field);
      DecodeArray(L, schema, type, *field, value.data, depth);
    } else if (field->kind == SprotoKind::Integer) {
      // An integer may arrive either way: directly in the slot or as separate data.
      lua_pushinteger(L, value.inSlot ? value.slotValue : SprotoDataInteger(value.data));
    } else if (field->kind == SprotoKind::Boolean) {
      if (!value.inSlot) BadValue(type, *field);
      lua_pushboolean(L, value.slotValue != 0 ? 1 : 0);
    } else if (value.inSlot) {
      BadValue(type, *field);
    } else if (field->kind == SprotoKind::Struct) {
      PushDecodedStruct(L, schema, field->type, value.data, depth);
    } else {
      lua_pushlstring(L, value.data.data(), value.data.size());
    }
    // The branches above leave exactly one value on the stack, and this call pops it, so the table
    // is on top again for the next field.
    lua_setfield(L, table, field->name.c_str());
  }
  return reader.Size();
}

// The view points into Lua's own string and is valid only while that string stays on the stack.
// Callers therefore leave the argument in place until they have finished reading.
std::string_view CheckBytes(lua_State* L, int index) {
  std::size_t length = 0;
  const char* text = luaL_checklstring(L, index, &length);
  return std::string_view(text, length);
}

int NewProto(lua_State* L) {
  const std::string_view binary = CheckBytes(L, 1);
  return Guarded(L, nullptr, [&] {
    New(L, kSchemaMeta, SprotoSchema::FromBinary(binary));
    return 1;
  });
}

// Releases only this handle's share. Type userdata created from it keep the schema alive, and a
// second call does nothing.
int DeleteProto(lua_State* L) {
  SchemaHandle(L, 1).reset();
  return 0;
}

int QueryType(lua_State* L) {
  // Called for its check alone: it raises an error for a deleted schema before `schema` is
  // dereferenced below.
  CheckSchema(L, 1);
  const SchemaPtr& schema = SchemaHandle(L, 1);
  const char* name = luaL_checkstring(L, 2);
  const int index = schema->FindType(name);
  if (index < 0) return luaL_error(L, "sproto type %s not found", name);
  PushType(L, schema, index);
  return 1;
}

// The table is argument 2, already an absolute index, and encoding starts at depth 0.
int Encode(lua_State* L) {
  const TypeRef& type = CheckType(L, 1);
  luaL_checktype(L, 2, LUA_TTABLE);
  return Guarded(L, nullptr, [&] {
    const std::string message = EncodeStruct(L, *type.schema, type.index, 2, 0);
    lua_pushlstring(L, message.data(), message.size());
    return 1;
  });
}

int Decode(lua_State* L) {
  const TypeRef& type = CheckType(L, 1);
  const std::string_view message = CheckBytes(L, 2);
  return Guarded(L, nullptr, [&] {
    // A table passed as third argument is filled and returned, keeping entries the message does
    // not mention. Either way the target ends up at index 3 on top of the stack, where
    // DecodeStruct expects it.
    if (lua_type(L, 3) == LUA_TTABLE) {
      lua_settop(L, 3);
    } else {
      lua_settop(L, 2);
      lua_newtable(L);
    }
    const std::size_t used = DecodeStruct(L, *type.schema, type.index, message, 0);
    lua_pushinteger(L, static_cast<lua_Integer>(used));
    // Returns the table and then the number of bytes used, in the order they lie on the stack.
    return 2;
  });
}

int Pack(lua_State* L) {
  const std::string_view message = CheckBytes(L, 1);
  return Guarded(L, nullptr, [&] {
    const std::string packed = SprotoPack(message);
    lua_pushlstring(L, packed.data(), packed.size());
    return 1;
  });
}

int Unpack(lua_State* L) {
  const std::string_view packed = CheckBytes(L, 1);
  return Guarded(L, nullptr, [&] {
    const std::string message = SprotoUnpack(packed);
    lua_pushlstring(L, message.data(), message.size());
    return 1;
  });
}

// Looks up by tag or by name and returns the other of the two, followed by the request and
// response types. An unknown protocol gives a single nil.
int Protocol(lua_State* L) {
  CheckSchema(L, 1);
  const SchemaPtr& schema = SchemaHandle(L, 1);
  const SprotoProtocol* protocol = nullptr;
  // Tests the actual type, so the string "5" is looked up as a name and not as tag 5.
  const bool byTag = lua_type(L, 2) == LUA_TNUMBER;
  if (byTag) {
    protocol = schema->FindProtocol(static_cast<int>(luaL_checkinteger(L, 2)));
  } else {
    protocol = schema->FindProtocol(std::string_view(luaL_checkstring(L, 2)));
  }
  if (protocol == nullptr) {
    lua_pushnil(L);
    return 1;
  }
  if (byTag) {
    lua_pushlstring(L, protocol->name.data(), protocol->name.size());
  } else {
    lua_pushinteger(L, protocol->tag);
  }
  PushType(L, schema, protocol->request);
  PushType(L, schema, protocol->response);
  return 3;
}

// Builds a table of zero values: 0, false, or an empty string for string and binary fields.
int Default(lua_State* L) {
  const TypeRef& type = CheckType(L, 1);
  lua_newtable(L);
  for (const SprotoField& field : type.schema->Type(type.index).fields) {
    // Arrays and structs get no entry, so reading them from the result gives nil.
    if (field.array || field.kind == SprotoKind::Struct) continue;
    if (field.kind == SprotoKind::Integer) {
      lua_pushinteger(L, 0);
    } else if (field.kind == SprotoKind::Boolean) {
      lua_pushboolean(L, 0);
    } else {
      lua_pushliteral(L, "");
    }
    lua_setfield(L, -2, field.name.c_str());
  }
  return 1;
}

int Compile(lua_State* L) {
  const std::string_view text = CheckBytes(L, 1);
  return Guarded(L, nullptr, [&] {
    const std::string binary = CompileSprotoSchema(text);
    lua_pushlstring(L, binary.data(), binary.size());
    return 1;
  });
}

}  // namespace

// Leaves the function table as the single result, as Lua expects from a module opener.
int OpenSprotoCore(lua_State* L) {
  // Both metatables must be registered before a script can call newproto, since New and the
  // argument checks find them by name. The __gc entry is what releases the C++ object when Lua
  // collects the userdata.
  for (const auto& [name, gc] : {std::pair{kSchemaMeta, &Destroy<SchemaPtr>}, std::pair{kTypeMeta, &Destroy<TypeRef>}}) {
    luaL_newmetatable(L, name);
    lua_pushcfunction(L, gc);
    lua_setfield(L, -2, "__gc");
    lua_pop(L, 1);
  }
  const luaL_Reg functions[] = {
      {"newproto", NewProto}, {"deleteproto", DeleteProto}, {"querytype", QueryType}, {"encode", Encode},
      {"decode", Decode},     {"pack", Pack},               {"unpack", Unpack},       {"protocol", Protocol},
      {"default", Default},   {"compile", Compile},         {nullptr, nullptr},
  };
  luaL_newlib(L, functions);
  return 1;
}

}  // namespace engine::lua
