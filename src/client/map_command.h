// ravelmoor map: draws a level's map with the monster paths searched on it, as a PNG picture.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace client {

const char* MapUsage();

// Exit status 0 when the picture was written, 1 when the level or bundle could not be drawn,
// 2 for bad usage.
int RunMapCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& error);

}  // namespace client
