#pragma once
#include "battle/units/tower.h"
