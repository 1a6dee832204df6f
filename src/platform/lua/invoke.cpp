/*
 * Reports calls with surplus arguments and wraps a raw lua_CFunction as an Overload that matches
 * whatever it is given.
 */
#include "platform/lua/invoke.h"

#include <stdexcept>

#include "platform/lua/type_tables.h"

namespace engine::lua::detail {

void ThrowTooManyArguments(const Overload& overload, int given) {
  throw std::runtime_error(QualifiedName(*overload.member) + " takes at most " + std::to_string(overload.maxArgs) +
                           " argument" + (overload.maxArgs == 1 ? "" : "s") + ", got " + std::to_string(given));
}

std::unique_ptr<Overload> MakeRaw(lua_CFunction function, int first) {
  auto overload = std::make_unique<Overload>();
  // Neither entry nor invoke passes through Guarded here, so native exceptions are not turned into
  // Lua errors for a raw function.
  overload->entry = function;
  overload->invoke = [](lua_State* L, const Overload& self) { return (*static_cast<const lua_CFunction*>(self.target.get()))(L); };
  overload->match = [](lua_State*, int, bool) { return true; };
  overload->first = first;
  overload->minArgs = 0;
  overload->maxArgs = kAnyCount;
  overload->signature = "(...)";
  overload->parameterTypes = {"..."};
  overload->resultTypes = {"..."};
  // invoke casts this pointer back, so the stored type must stay lua_CFunction.
  overload->target = std::make_shared<const lua_CFunction>(function);
  return overload;
}

}  // namespace engine::lua::detail
