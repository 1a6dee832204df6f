// ravelmoor battle and ravelmoor replay: headless battles for designers and servers.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace client {

// Exit status 0 when every battle was played (whatever its result), 1 when one could not be,
// 2 for bad usage.
int RunBattleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& error);
// Exit status 0 when the replay matches, 1 when it does not or cannot be read, 2 for bad usage.
int RunReplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& error);

const char* ReplayUsage();

}  // namespace client
