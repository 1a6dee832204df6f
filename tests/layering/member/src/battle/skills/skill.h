#pragma once
#include "battle/projectiles/bullet.h"
