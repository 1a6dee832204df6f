#include "platform/lua/binding.h"
#include <lua.hpp>
