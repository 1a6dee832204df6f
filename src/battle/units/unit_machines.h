// The state machines the spawners give units: each is made with every state, stored in the
// unit's fsm and has entered its start state (playing its animation) when returned.
#pragma once

#include <memory>

class Monster;
class StateMachine;
class Unit;

// Towers, gods, god clones and thunderclouds: Stand, and "SkillComplete" from Skill to Stand.
std::shared_ptr<StateMachine> MakeStandMachine(const std::shared_ptr<Unit>& unit);
// Swords: Patrol, and "SkillComplete" from Skill to Patrol.
std::shared_ptr<StateMachine> MakeSwordMachine(const std::shared_ptr<Unit>& unit);
// Monsters: MonsterRun, without triggers.
std::shared_ptr<StateMachine> MakeMonsterMachine(const std::shared_ptr<Monster>& monster);
