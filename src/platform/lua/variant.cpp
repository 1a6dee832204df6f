/*
 * Converts script values between the Lua stack and native storage, and turns them into text.
 * FromStack copies scalars and strings out, so they outlive their stack slot, and keeps anything
 * else as a ScriptRef that still depends on its VM. The other methods switch on the stored
 * alternative, and for text only a reference needs a Lua state.
 */
#include "platform/lua/variant.h"

namespace engine::lua {

namespace {

// Runs inside a protected call from ToText, since a __tostring metamethod can raise an error or
// return something that is not a string.
int ToStringOnStack(lua_State* L) {
  luaL_tolstring(L, 1, nullptr);
  return 1;
}

}  // namespace

Variant Variant::FromStack(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL:
      return Variant();
    case LUA_TBOOLEAN:
      return Variant(lua_toboolean(L, index) != 0);
    case LUA_TNUMBER:
      // The subtype is kept: 3 becomes an Integer and 3.0 a Number.
      if (lua_isinteger(L, index)) return Variant(static_cast<lua_Integer>(lua_tointeger(L, index)));
      return Variant(static_cast<double>(lua_tonumber(L, index)));
    case LUA_TSTRING: {
      std::size_t length = 0;
      const char* text = lua_tolstring(L, index, &length);
      // The explicit length keeps zero bytes inside the string.
      return Variant(std::string(text, length));
    }
    default:
      return Variant(ScriptRef(L, index));
  }
}

void Variant::Push(lua_State* L) const {
  switch (GetKind()) {
    case Kind::Nil:
      lua_pushnil(L);
      break;
    case Kind::Boolean:
      lua_pushboolean(L, std::get<bool>(value_) ? 1 : 0);
      break;
    case Kind::Integer:
      lua_pushinteger(L, std::get<lua_Integer>(value_));
      break;
    case Kind::Number:
      lua_pushnumber(L, std::get<double>(value_));
      break;
    case Kind::String: {
      const std::string& text = std::get<std::string>(value_);
      lua_pushlstring(L, text.data(), text.size());
      break;
    }
    case Kind::Reference: {
      const ScriptRef& reference = std::get<ScriptRef>(value_);
      // A reference from another VM, or one whose Push reports failure, arrives as nil.
      if (!reference.BelongsTo(L) || !reference.Push(L)) lua_pushnil(L);
      break;
    }
  }
}

std::string Variant::ToText() const {
  switch (GetKind()) {
    case Kind::Nil:
      return std::string();
    case Kind::Boolean:
      return core::ToText(std::get<bool>(value_));
    case Kind::Integer:
      return core::ToText(std::get<lua_Integer>(value_));
    case Kind::Number:
      return core::ToText(std::get<double>(value_));
    case Kind::String:
      return std::get<std::string>(value_);
    case Kind::Reference: {
      const ScriptRef& reference = std::get<ScriptRef>(value_);
      lua_State* L = reference.MainState();
      if (L == nullptr) return std::string();
      StackGuard guard(L);
      const int handler = PushMessageHandler(L);
      lua_pushcfunction(L, ToStringOnStack);
      reference.Push(L);
      ProtectedCall(L, handler, 1, 1);
      std::size_t length = 0;
      const char* text = lua_tolstring(L, -1, &length);
      return std::string(text, length);
    }
  }
  return std::string();
}

std::string Variant::KindName() const {
  // Indexed by the variant's alternative, so the order must match both value_ and Kind.
  static constexpr const char* names[] = {"nil", "boolean", "integer", "number", "string", "reference"};
  return names[value_.index()];
}

void Variant::Mismatch(const std::string& expected) const {
  throw ConversionError(0, expected + " expected, got " + KindName());
}

}  // namespace engine::lua
