/*
 * Publishes the application's logger, helpers and singleton components to scripts under their
 * "Halvern." names. RegisterAppBindings is the way in and runs three file-local steps, each adding
 * its classes to the registry it is handed. Where a C++ signature does not suit a script, a small
 * adapter stands in: log calls take a list of arguments of any length, and reference parameters
 * become return values. The adapters keep no state; the log threshold they consult lives in Log.
 */
#include "app/bindings.h"

#include <string>

#include "app/console_logger.h"
#include "app/extention.h"
#include "app/game_app.h"
#include "app/log.h"
#include "app/routine_runner.h"
#include "app/run_once.h"
#include "app/update_manager.h"
#include "app/util.h"
#include "platform/lua/binding.h"
#include "platform/lua/component_type.h"

namespace Halvern {

namespace {

using engine::lua::Params;

// The space depends on position, not on content, so an empty text keeps its place: "a", "" and "b"
// give "a", two spaces, "b". No arguments give an empty string.
std::string Joined(const Params& args) {
  std::string text;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) text += ' ';
    text += args[i].ToText();
  }
  return text;
}

// Each argument becomes text before formatting, so the placeholders see only strings: "{0}/{1}"
// with 3 and 5 gives "3/5".
std::string Formatted(std::string_view format, const Params& args) {
  std::vector<std::string> texts;
  texts.reserve(args.size());
  for (const auto& arg : args) texts.push_back(arg.ToText());
  return core::Format(format, texts);
}

// The level is a template parameter so that each level has a plain function whose address can be
// registered. Checking it before Joined means a dropped line converts no argument; Log::Write then
// checks the threshold again.
template <LogLevel Level>
void WriteJoined(const Params& args) {
  if (Log::Enabled(Level)) Log::Write(Level, Joined(args));
}

// While the level is disabled the format is never looked at, so a mistake in it shows up only once
// the level is enabled.
template <LogLevel Level>
void WriteFormatted(std::string_view format, const Params& args) {
  if (Log::Enabled(Level)) Log::Write(Level, Formatted(format, args));
}

void RegisterLog(engine::lua::Registry& registry) {
  registry.Enum<LogLevel>("Halvern.LogLevel")
      .Value("Debug", LogLevel::Debug)
      .Value("Info", LogLevel::Info)
      .Value("Notice", LogLevel::Notice)
      .Value("Warn", LogLevel::Warn)
      .Value("Error", LogLevel::Error)
      .Value("Fatal", LogLevel::Fatal);
  registry.Class<Logger>("Halvern.Logger").Field("Level", &Logger::Level).Method("WriteLog", &Logger::WriteLog);
  // Has a constructor, unlike Logger above, and gets Level and WriteLog through its base.
  registry.Class<ConsoleLogger>("Halvern.ConsoleLogger").Base<Logger>().Constructor<>();
  // The threshold is a std::atomic, so it is exposed through a load and store pair instead of as a
  // plain field.
  registry.Class<Log>("Halvern.Log")
      .StaticProperty("Threhold", [] { return Log::Threhold.load(); }, [](LogLevel level) { Log::Threhold.store(level); })
      .Static("AddLogger", &Log::AddLogger)
      .Static("RemoveLogger", &Log::RemoveLogger)
      .Static("Enabled", &Log::Enabled)
      .Static("Debug", &WriteJoined<LogLevel::Debug>)
      .Static("Info", &WriteJoined<LogLevel::Info>)
      .Static("Notice", &WriteJoined<LogLevel::Notice>)
      .Static("Warn", &WriteJoined<LogLevel::Warn>)
      .Static("Error", &WriteJoined<LogLevel::Error>)
      .Static("Fatal", &WriteJoined<LogLevel::Fatal>)
      .Static("Debugf", &WriteFormatted<LogLevel::Debug>)
      .Static("Infof", &WriteFormatted<LogLevel::Info>)
      .Static("Noticef", &WriteFormatted<LogLevel::Notice>)
      .Static("Warnf", &WriteFormatted<LogLevel::Warn>)
      .Static("Errorf", &WriteFormatted<LogLevel::Error>)
      .Static("Fatalf", &WriteFormatted<LogLevel::Fatal>);
}

void RegisterServices(engine::lua::Registry& registry) {
  registry.Class<Util>("Halvern.Util")
      .Static("MakeRelativePath", &Util::MakeRelativePath)
      .Static("FileMD5", &Util::FileMD5)
      .Static("VersionCompare", &Util::VersionCompare)
      // A script has no out parameter: the component found comes back, or nil.
      .Static("TryGetComponent",
              [](const engine::SceneObject* object, engine::lua::ComponentType type) {
                // Starts as null, so a search that writes nothing gives the script nil. Whatever
                // TryGetComponent itself returns is dropped.
                engine::Component* found = nullptr;
                Util::TryGetComponent(object, *type.type, found);
                return found;
              })
      .Static("TryGetComponent", [](const engine::Component* component, engine::lua::ComponentType type) {
        engine::Component* found = nullptr;
        Util::TryGetComponent(component, *type.type, found);
        return found;
      });
  // As with TryGetComponent above, one script name covers two overloads, here a scene object and a
  // transform. These take references, where the TryGetComponent pair takes pointers.
  registry.Class<Extention>("Halvern.Extention")
      .Static("RequireComponent",
              [](engine::SceneObject& object, engine::lua::ComponentType type) {
                return Extention::RequireComponent(object, *type.type);
              })
      .Static("RequireComponent", [](engine::Transform& transform, engine::lua::ComponentType type) {
        return Extention::RequireComponent(transform, *type.type);
      });
  // A script has no reference to a bool: the flag goes in and its new value comes back.
  registry.Class<RunOnce>("Halvern.RunOnce").Static("Invoke", [](bool onceFlag, const std::function<void()>& callback) {
    // Only this lambda's copy of the flag changes, so the script must store the returned value
    // before its next call. If the callback's exception leaves Invoke, no new value comes back.
    RunOnce::Invoke(onceFlag, callback);
    return onceFlag;
  });
}

void RegisterSingletons(engine::lua::Registry& registry) {
  // None of the three classes here registers a constructor; each offers the existing object
  // through Instance. IsRestarting is given a getter only, so its state changes through Restart
  // and not by assignment.
  registry.Class<GameApp>("Halvern.GameApp")
      .Base<engine::Component>()
      .StaticProperty("Instance", &GameApp::Instance)
      .Field("LaunchSceneReference", &GameApp::LaunchSceneReference)
      .Event("OnRestart", &GameApp::OnRestart)
      .Event("OnQuit", &GameApp::OnQuit)
      .Method("Restart", &GameApp::Restart)
      .Method("Quit", &GameApp::Quit)
      .Property("IsRestarting", &GameApp::IsRestarting);
  registry.Class<UpdateManager>("Halvern.UpdateManager")
      .Base<engine::Component>()
      .StaticProperty("Instance", &UpdateManager::Instance)
      .Event("OnUpdate", &UpdateManager::OnUpdate)
      .Method("Reset", &UpdateManager::Reset);
  registry.Class<RoutineRunner>("Halvern.RoutineRunner")
      .Base<engine::Component>()
      .StaticProperty("Instance", &RoutineRunner::Instance)
      .Method("Reset", &RoutineRunner::Reset);
}

}  // namespace

void RegisterAppBindings(engine::lua::Registry& registry) {
  RegisterLog(registry);
  RegisterServices(registry);
  RegisterSingletons(registry);
}

}  // namespace Halvern
