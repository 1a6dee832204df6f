#pragma once
#include "battle/map/map_path.h"
