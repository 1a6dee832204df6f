#include "battle/bindings.h"
