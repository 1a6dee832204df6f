// `ravelmoor script`: the script runner with the client's data folders.
//
//   ravelmoor script [--bundle DIR] [--persistent DIR] [--lenient] FILE.lua [ARGS...]
//     --bundle DIR      the application bundle whose settings and packages the script reads
//                       (Halvern.PackageLoader reads the packages in place, each verified
//                       against the manifest); default: the built demo bundle beside the
//                       executable's folder when there is one, else none
//     --persistent DIR  the data folder for player settings and downloads; default: a
//                       temporary folder removed when the run ends
//     --lenient         fail only when the file itself raises, not when native code caught and
//                       logged a script error during the run
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace client {

const char* ScriptUsage();

// Exit status: 0, 1 (see Halvern::RunScriptFile, or a bundle that cannot be used), 2 for usage.
int RunScriptCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& error);

}  // namespace client
