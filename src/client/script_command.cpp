/*
 * Runs one Lua file with the client's folders set up around it. RunScriptCommand splits its own
 * options from the script's arguments, picks a data folder and a bundle, hands the run to
 * Halvern::RunScriptFile and returns its status. The engine is reset last, while a temporary data
 * folder still exists.
 */
#include "client/script_command.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "client/bundle_setup.h"
#include "client/client_options.h"
#include "client/temporary_folder.h"
#include "platform/engine/app.h"
#include "platform/engine/paths.h"
#include "script/script_runner.h"

namespace client {
namespace {

namespace fs = std::filesystem;

struct ScriptCommandOptions {
  std::string bundle;
  std::string persistent;
  bool help = false;
  Halvern::ScriptRunOptions run;
};

// Options come before the file; everything from the file on is the script's.
ScriptCommandOptions ParseScriptOptions(const std::vector<std::string>& args) {
  ScriptCommandOptions options;
  std::size_t i = 0;
  // Stops at the first argument without a leading "--". In "--lenient a.lua --help" the --help
  // therefore goes to the script and prints no usage here.
  for (; i < args.size() && args[i].starts_with("--"); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help") {
      options.help = true;
    } else if (arg == "--lenient") {
      options.run.lenient = true;
    } else if (arg == "--bundle" || arg == "--persistent") {
      // arg stays bound to the option after i moves on to the folder, so the folder check below
      // still gets the option's name.
      if (i + 1 >= args.size() || args[i + 1].empty()) throw UsageError(arg + " needs a folder");
      (arg == "--bundle" ? options.bundle : options.persistent) = args[++i];
      CheckFolderOption(arg, args[i]);
    } else {
      throw UsageError("unknown option \"" + arg + "\"");
    }
  }
  // The file itself is the first entry, followed by its arguments; an empty list means no file was
  // given.
  options.run.args.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  if (!options.help && options.run.args.empty()) throw UsageError("no script file given");
  return options;
}

}  // namespace

const char* ScriptUsage() {
  return "usage: ravelmoor script [--bundle DIR] [--persistent DIR] [--lenient] FILE.lua [ARGS...]\n"
         "  runs FILE.lua in a fresh client VM on the headless engine (Engine.App.Frame(dt) runs a frame)\n"
         "  --bundle DIR      the bundle whose settings and packages the script reads\n"
         "                    (default: the built demo bundle beside the executable's folder, if any)\n"
         "  --persistent DIR  data folder for player settings and downloads\n"
         "                    (default: a temporary folder removed at exit)\n"
         "  --lenient         exit 1 only when the file itself raises, not for script errors that\n"
         "                    native code caught and logged during the run\n"
         "  exit status: 0 ok, 1 a script error, 2 bad usage\n";
}

int RunScriptCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& error) {
  ScriptCommandOptions options;
  try {
    options = ParseScriptOptions(args);
  } catch (const UsageError& e) {
    error << "ravelmoor script: " << e.what() << "\n" << ScriptUsage();
    return 2;
  }
  if (options.help) {
    out << ScriptUsage();
    return 0;
  }
  // Lives at function scope so that the folder is removed only on return, after the engine reset
  // has written to it. With --persistent it stays empty and the given folder is not removed.
  std::optional<TemporaryFolder> temporary;
  if (options.persistent.empty()) options.persistent = temporary.emplace().Path();
  int status = 1;
  try {
    std::error_code ec;
    const std::string defaultBundle = DefaultBundlePath();
    // The built bundle is optional: the error_code form answers false for a missing folder instead
    // of throwing, and the script then runs without a bundle.
    if (options.bundle.empty() && fs::is_directory(defaultBundle, ec)) options.bundle = defaultBundle;
    if (options.bundle.empty()) {
      // Without a bundle only the data folder is set; otherwise SetupBundle receives it along with
      // the bundle.
      engine::Paths::SetPersistentFolder(options.persistent);
    } else {
      SetupBundle(options.bundle, options.persistent, PackageReads::kInPlace);
    }
    status = Halvern::RunScriptFile(options.run, error);
  } catch (const std::exception& e) {
    error << "ravelmoor script: " << e.what() << "\n";
  }
  // Destroying every object lets singletons such as the network front stop their worker
  // threads, and player settings reach the data folder, before it goes.
  engine::App::Reset();
  return status;
}

}  // namespace client
