// The `ravelmoor script` and `ravelmoor api` commands, for script authors.
//
//   ravelmoor script FILE.lua [ARGS...]
//     Runs the file in a fresh client VM with every exposed type, on the headless engine with
//     its virtual clock (Engine.App.Frame(dt) runs one frame). `arg` holds the file name at 0
//     and ARGS from 1; they are also the chunk's `...`. Modules are found next to the file,
//     then along the game's search paths under the data folder. Exit status 0 when the file
//     finishes, 1 with the error and traceback on `error` when it raises, 2 for bad usage.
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

int RunScriptFile(const std::vector<std::string>& args, std::ostream& error);
int RunApiCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& error);

}  // namespace Halvern
