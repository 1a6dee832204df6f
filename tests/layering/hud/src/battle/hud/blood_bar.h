// A life bar the monster must not include.
#pragma once

class BloodBar {};
