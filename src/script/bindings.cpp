/*
 * Exposes the script loaders, the manager and the Lua behaviour to Lua through the binding
 * registry. RegisterScriptBindings hands the registry two named registration functions, the
 * application's and then the local Register, which describes each type in a chain of calls. The
 * quoted names are what scripts use, so renaming one breaks the scripts that rely on it.
 */
#include "script/bindings.h"

#include "app/bindings.h"
#include "platform/engine/type_info.h"
#include "platform/lua/binding.h"
#include "script/lua_behaviour.h"
#include "script/lua_manager.h"
#include "script/lua_pak_loader.h"
#include "script/lua_raw_loader.h"

namespace Halvern {

namespace {

void Register(engine::lua::Registry& registry) {
  registry.Class<LuaLoader>("Halvern.LuaLoader")
      .Method("AddSearchPath", &LuaLoader::AddSearchPath)
      .Method("LoadFile", &LuaLoader::LoadFile)
      .Method("SearchFile", [](LuaLoader& loader, std::string filePath) { return loader.SearchFile(filePath); })
      .Method("SearchLua", [](LuaLoader& loader, std::string filePath) {
        // Scripts get two results: the optional bytes and filePath as it stands after the search.
        std::optional<core::Bytes> bytes = loader.SearchLua(filePath);
        return std::make_tuple(bytes, filePath);
      });
  // The two concrete loaders declare a constructor, which their base above does not.
  registry.Class<LuaRawLoader>("Halvern.LuaRawLoader").Base<LuaLoader>().Constructor<>();
  registry.Class<LuaPakLoader>("Halvern.LuaPakLoader").Base<LuaLoader>().Constructor<>();

  // No constructor is declared for the manager; scripts reach it through the static Instance
  // property.
  registry.Class<LuaManager>("Halvern.LuaManager")
      .Base<engine::Component>()
      .StaticProperty("Instance", &LuaManager::Instance)
      .Field("CollectInterval", &LuaManager::CollectInterval)
      .Field("Ready", &LuaManager::Ready)
      .Property("Require", &LuaManager::Require)
      .Method("AddLoader", &LuaManager::AddLoader)
      .Method("LoadFile", &LuaManager::LoadFile)
      .Method("CaptureException", &LuaManager::CaptureException)
      .Method("Reset", &LuaManager::Reset);

  using Bind = LuaBehaviour::ComponentBindField;
  // Registered with Value where the other types use Class; the constructor lets scripts create
  // one.
  registry.Value<Bind>("Halvern.LuaBehaviour.ComponentBindField")
      .Constructor<>()
      .Field("component", &Bind::component)
      .Field("type", &Bind::type)
      .Field("name", &Bind::name);
  registry.Class<LuaBehaviour>("Halvern.LuaBehaviour")
      .Base<engine::Component>()
      .Field("Script", &LuaBehaviour::Script)
      .Field("AutoExecute", &LuaBehaviour::AutoExecute)
      .Field("ComponentBindList", &LuaBehaviour::ComponentBindList)
      .Method("Collect", &LuaBehaviour::Collect)
      .Method("BindFunction", &LuaBehaviour::BindFunction)
      .Method("RemoveCallback", &LuaBehaviour::RemoveCallback)
      .Method("RemoveAllCallback", &LuaBehaviour::RemoveAllCallback);
  // This adds the behaviour to the engine's own type registry, which is separate from the Lua
  // registry passed in.
  engine::TypeRegistry::Register<LuaBehaviour>();
}

}  // namespace

void RegisterScriptBindings(engine::lua::Registry& registry) {
  registry.Use("app", RegisterAppBindings);
  registry.Use("script", Register);
}

}  // namespace Halvern
