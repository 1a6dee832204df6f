// OnModelChanged from scripts: the form a watcher takes is chosen by the script value's type
// (boolean, integer, float, string, colour, two-component vector, table). An integer goes to
// an integer form, else converts to a float one; an integral float fits an integer form; nil
// is an empty table or an empty string. Any other value is a script error naming the watcher
// and the type.
#pragma once

#include "platform/lua/lua_api.h"

namespace Halvern::MVVM {

int OnModelChangedFromScript(lua_State* L);

}  // namespace Halvern::MVVM
