// The `ravelmoor script` and `ravelmoor api` commands, for script authors.
//
//   ravelmoor script [options] FILE.lua [ARGS...]   (options: the client's script command)
//     Runs the file in a fresh client VM with every exposed type, on the headless engine with
//     its virtual clock (Engine.App.Frame(dt) runs one frame). `arg` holds the file name at 0
//     and ARGS from 1; they are also the chunk's `...`. Modules are found next to the file,
//     then along the game's search paths under the bundle folder. A UTF-8 byte-order mark and
//     a first "#!" line are skipped. Exit status 0 when the file finishes; 1 when it raises
//     (the error and traceback on `error`) or, unless lenient, when any script error was raised
//     during the run and caught by native code (which logged it with its traceback).
//
//   ravelmoor api [--lua-annotations]
//     Lists every exposed type with its members, or writes annotation stubs for Lua editors.
//
// Types of other folders must be registered before either runs (the client registers them).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Halvern {

struct ScriptRunOptions {
  std::vector<std::string> args;  // FILE.lua, then the script's arguments
  bool lenient = false;           // only an error the file itself raises fails the run
};

int RunScriptFile(const ScriptRunOptions& options, std::ostream& error);
int RunApiCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& error);

}  // namespace Halvern
