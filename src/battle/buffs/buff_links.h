// Gives the units their buff managers: every unit made after this call gets a BuffMgr in its
// Init and steps it in its Update. The battle's script registration and the tests call it; a
// second call changes nothing.
#pragma once

void RegisterBuffUnitLinks();
