/*
 * Carries core::BigInteger between native code, Lua and scene files. Values are pushed as copies,
 * and reading accepts either a Lua number that converts to a 64-bit integer or a BigInteger
 * userdata. The operators take their operands as BigInteger, which is what lets a script mix both
 * forms in one expression.
 */
#include "platform/lua/big_integer_binding.h"

#include <cmath>
#include <stdexcept>

#include "platform/lua/binding.h"

namespace engine::lua {

namespace {

using core::BigInteger;

// Text is parsed, floats must be integral, and anything else has to convert to a 64-bit integer.
// So 2.0 is accepted and 2.5 throws.
BigInteger Construct(const Variant& value) {
  if (const std::string* text = value.String()) return BigInteger::Parse(*text);
  if (value.GetKind() == Variant::Kind::Number) {
    const double number = value.As<double>();
    // NaN is refused here too, because it compares unequal to itself.
    if (std::trunc(number) != number) throw std::runtime_error("BigInteger needs an integral value");
    return BigInteger::FromDouble(number);
  }
  return BigInteger(value.As<std::int64_t>());
}

}  // namespace

void Stack<BigInteger>::Push(lua_State* L, const BigInteger& value) { PushCopy(L, TypeOf<BigInteger>(), &value); }

BigInteger Stack<BigInteger>::Get(lua_State* L, int index) {
  // Tests the actual Lua type, so a numeric string is not converted here; it goes on to
  // CheckObject and raises a conversion error.
  if (lua_type(L, index) == LUA_TNUMBER) return BigInteger(Stack<std::int64_t>::Get(L, index));
  return *static_cast<const BigInteger*>(CheckObject(L, index, TypeOf<BigInteger>()));
}

bool Stack<BigInteger>::Is(lua_State* L, int index) {
  return Stack<std::int64_t>::Is(L, index) || IsObject(L, index, TypeOf<BigInteger>());
}

BigInteger JsonValue<BigInteger>::Read(const nlohmann::json& value, SceneReader& reader) {
  // Text is the way to give values beyond 64 bits, such as "9223372036854775808", one above the
  // largest signed 64-bit integer.
  if (value.is_string()) return BigInteger::Parse(value.get<std::string>());
  return BigInteger(JsonValue<std::int64_t>::Read(value, reader));
}

void RegisterBigInteger(Registry& registry) {
  using B = BigInteger;
  // `/` and `//` share one division, so both give the same result. Concatenation takes Variants
  // because either side of `..` may be text or a plain number.
  registry.Value<B>("BigInteger")
      .Constructor([](const Variant& value) { return Construct(value); })
      .Method("ToString", [](const B& value) { return value.ToString(); })
      .Method("ToInt64", [](const B& value) { return value.ToInt64(); })
      .Method("FitsInt64", [](const B& value) { return value.FitsInt64(); })
      .Method("ToDouble", [](const B& value) { return value.ToDouble(); })
      .Property("Sign", [](const B& value) { return value.Sign(); })
      .Static("Parse", [](std::string_view text) { return B::Parse(text); })
      .MetaMethod("__add", [](const B& a, const B& b) { return a + b; })
      .MetaMethod("__sub", [](const B& a, const B& b) { return a - b; })
      .MetaMethod("__mul", [](const B& a, const B& b) { return a * b; })
      .MetaMethod("__div", [](const B& a, const B& b) { return a / b; })
      .MetaMethod("__idiv", [](const B& a, const B& b) { return a / b; })
      .MetaMethod("__mod", [](const B& a, const B& b) { return a % b; })
      .MetaMethod("__unm", [](const B& a) { return -a; })
      .MetaMethod("__lt", [](const B& a, const B& b) { return a < b; })
      .MetaMethod("__le", [](const B& a, const B& b) { return a <= b; })
      .MetaMethod("__concat", [](const Variant& a, const Variant& b) { return a.ToText() + b.ToText(); });
}

}  // namespace engine::lua
