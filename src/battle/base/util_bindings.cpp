/*
 * Registers the battle helpers that work directly on the Lua stack, together with the engine types
 * returned by the template loaders. The raw functions read their arguments by stack index, resolve
 * native values and class names through the type bindings, and return the number of results they
 * pushed. The two event functions share one path: push the named event of the object, collect the
 * script handlers recorded for it in this VM, then remove or list them.
 */
#include "battle/base/util_bindings.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/base/util.h"
#include "platform/engine/asset_store.h"
#include "platform/engine/object_template.h"
#include "platform/lua/binding.h"
#include "platform/lua/type_tables.h"
#include "platform/lua/vm_state.h"

namespace lua = engine::lua;

namespace {

// Raw functions report native failures as Lua errors with the message.
template <typename Body>
int Guard(lua_State* L, Body body) {
  // Holds a copy of the text, because the exception ends with its handler and luaL_error, which
  // does not return, is raised only after that. Exceptions not derived from std::exception pass
  // through.
  std::string message;
  try {
    return body();
  } catch (const std::exception& e) {
    message = e.what();
  }
  return luaL_error(L, "%s", message.c_str());
}

// The binding of the native value at `index`, or the type a class table or qualified name
// there names; null for anything else.
const lua::TypeBinding* BindingAt(lua_State* L, int index) {
  if (const lua::Box* box = lua::ToBox(L, index)) return box->type;
  return lua::TypeNamedAt(L, index);
}

int AddMissingComponent(lua_State* L) {
  return Guard(L, [L] {
    auto* go = lua::Stack<engine::SceneObject*>::Get(L, 1);
    const lua::TypeBinding* binding = BindingAt(L, 2);
    const engine::TypeInfo* type = binding != nullptr ? binding->engineType : nullptr;
    // A string that names no binding with an engine type is looked up in the engine's own type
    // registry. The exact type test keeps numbers out, which lua_isstring would accept as strings.
    if (type == nullptr && lua_type(L, 2) == LUA_TSTRING) type = engine::TypeRegistry::Find(lua_tostring(L, 2));
    if (type == nullptr) return luaL_argerror(L, 2, "component type name or class expected");
    // An exception thrown for a null object or a type that cannot be created is turned into a Lua
    // error by Guard.
    lua::Stack<engine::Component*>::Push(L, TDBattle::Util::AddMissingComponent(go, *type));
    return 1;
  });
}

int IsCollectionType(lua_State* L) {
  const lua::TypeBinding* binding = BindingAt(L, 1);
  // Both index access and iteration are required. A value without a binding gives false, not an
  // error.
  lua_pushboolean(L, binding != nullptr && binding->indexGet != nullptr && binding->pairs != nullptr);
  return 1;
}

// Pushes the event named `name` of the object at index 1; false (nothing pushed) when the
// object's type has no event of that name.
bool PushNamedEvent(lua_State* L, const char* name) {
  const lua::Box* box = lua::ToBox(L, 1);
  // luaL_argerror does not return, so the lines below can use box without another test.
  if (box == nullptr) luaL_argerror(L, 1, "native object expected");
  if (box->Get() == nullptr) luaL_argerror(L, 1, "object destroyed");
  const lua::Member* member = box->type->FindMember(name);
  // The kind is tested before the field is read, so a property or method with the same name is not
  // taken for an event.
  if (member == nullptr || member->kind != lua::MemberKind::Event) return false;
  lua_getfield(L, 1, name);
  return true;
}

// The script handlers subscribed to the event at `index` through this VM, in subscription order.
std::vector<lua::ScriptRef> ScriptHandlers(lua_State* L, int index) {
  // The references are copied out, so the caller can unsubscribe handlers while walking the
  // result.
  std::vector<lua::ScriptRef> handlers;
  const auto& subscriptions = lua::StateOf(L).subscriptions;
  // Subscriptions are keyed by the native event object, so handlers of the same-named event on
  // another object are not found here.
  auto found = subscriptions.find(lua::ToBox(L, index)->object);
  if (found == subscriptions.end()) return handlers;
  for (const auto& subscription : found->second) {
    if (!subscription.alive.expired()) handlers.push_back(subscription.handler);
  }
  return handlers;
}

// Calls the event's own Remove member for each handler, with the event and the handler as
// arguments, just as a script would. Does nothing when the object has no such event.
int RemoveEvent(lua_State* L) {
  if (!PushNamedEvent(L, luaL_checkstring(L, 2))) return 0;
  const int event = lua_gettop(L);
  for (const lua::ScriptRef& handler : ScriptHandlers(L, event)) {
    lua_getfield(L, event, "Remove");
    lua_pushvalue(L, event);
    handler.Push(L);
    // Consumes the function and both arguments and leaves no result, so the event is on top of the
    // stack again for the next handler.
    lua_call(L, 2, 0);
  }
  return 0;
}

int GetObjectEventList(lua_State* L) {
  const std::vector<lua::ScriptRef> handlers =
      PushNamedEvent(L, luaL_checkstring(L, 2)) ? ScriptHandlers(L, lua_gettop(L)) : std::vector<lua::ScriptRef>{};
  if (handlers.empty()) {
    lua_pushnil(L);
    return 1;
  }
  lua_createtable(L, static_cast<int>(handlers.size()), 0);
  for (std::size_t i = 0; i < handlers.size(); ++i) {
    handlers[i].Push(L);
    // The handler lies above the table, hence -2, and Lua arrays start at 1, hence i + 1.
    lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
  }
  return 1;
}

// Works on any native list through its own members, whatever its element type.
int TrimExcess(lua_State* L) {
  const lua::Box* box = lua::ToBox(L, 1);
  if (box == nullptr || box->type->indexGet == nullptr || box->type->FindMember("RemoveAt") == nullptr) {
    return luaL_argerror(L, 1, "native list expected");
  }
  const lua_Integer reserveCnt = luaL_checkinteger(L, 2);
  // Count could never fall to a negative limit, and the loop would end up asking for index -1.
  if (reserveCnt < 0) return luaL_argerror(L, 2, "reserveCnt must be 0 or more");
  // Count is read again on each pass and the last entry is removed, so no other entry shifts. With
  // 5 entries and reserveCnt 3, indexes 4 and 3 go, then the loop ends.
  while (true) {
    lua_getfield(L, 1, "Count");
    const lua_Integer count = lua_tointeger(L, -1);
    lua_pop(L, 1);
    if (count <= reserveCnt) return 0;
    lua_getfield(L, 1, "RemoveAt");
    lua_pushvalue(L, 1);
    lua_pushinteger(L, count - 1);
    lua_call(L, 2, 0);
  }
}

void RegisterTemplateTypes(lua::Registry& registry) {
  registry.Class<engine::ObjectTemplate>("Engine.ObjectTemplate")
      .Base<engine::Asset>()
      .Property("Name", [](const engine::ObjectTemplate& objectTemplate) { return objectTemplate.Name(); })
      .Property("Active", &engine::ObjectTemplate::Active)
      .Method("CreateObject", [](const engine::ObjectTemplate& objectTemplate, engine::SceneObject* parent) {
        return objectTemplate.CreateObject(parent);
      })
      .Static("FromObject", &engine::ObjectTemplate::FromObject);

  // Holds what both load types below have in common; each of them adds only its own result
  // property.
  registry.Class<engine::AssetLoadOperation>("Engine.AssetLoadOperation")
      .Base<engine::PendingOperation>()
      .Property("Key", [](const engine::AssetLoadOperation& op) { return op.Key(); })
      .Property("TypeName", [](const engine::AssetLoadOperation& op) { return op.TypeName(); });

  using TemplateLoad = engine::AssetLoad<engine::ObjectTemplate>;
  registry.Class<TemplateLoad>("Engine.TemplateLoad")
      .Base<engine::AssetLoadOperation>()
      .Property("Result", &TemplateLoad::Result);

  using TemplatesLoad = engine::AssetsLoad<engine::ObjectTemplate>;
  registry.Class<TemplatesLoad>("Engine.TemplatesLoad")
      .Base<engine::AssetLoadOperation>()
      .Property("Results", &TemplatesLoad::Results);
}

}  // namespace

// Static entries are native functions whose arguments the binding converts, while RawStatic
// entries receive the Lua state and handle the stack themselves.
void RegisterBattleUtilBindings(lua::Registry& registry) {
  RegisterTemplateTypes(registry);
  registry.Class<TDBattle::Util>("TDBattle.Util")
      .Static("LoadTemplateAsync", &TDBattle::Util::LoadTemplateAsync)
      .Static("LoadTemplatesAsync", &TDBattle::Util::LoadTemplatesAsync)
      .RawStatic("AddMissingComponent", AddMissingComponent)
      .RawStatic("IsCollectionType", IsCollectionType)
      .RawStatic("RemoveEvent", RemoveEvent)
      .RawStatic("GetObjectEventList", GetObjectEventList)
      .RawStatic("TrimExcess", TrimExcess);
}
