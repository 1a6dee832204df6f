// Life bars over the monsters: the battle's spawner asks for one through its bar links, which
// this file fills, because the simulation itself never sees the interface effects.
#pragma once

// Registers the links that put a pooled "bloodbar" over each new monster and update it on
// every change of life. Called by the agent's script registration; safe to call again.
void RegisterLifeBarLinks();
