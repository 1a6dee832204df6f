#pragma once
#include "battle/battle.h"
