#include "battle/hud/blood_bar.h"
