// The queue of commands from the scripts. Recording only queues; the battle applies every
// queued record at the start of its next step.
#pragma once

#include <cstdint>
#include <vector>

#include "core/list.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class BattleRecord {
 public:
  enum class RecordType : std::int32_t {
    KillAllMonsters = 0,  // no args
    WakeTower = 1,        // [towerId]
    SleepTower = 2,       // [towerId]
    MoveTower = 3,        // [towerId, address]
    SellTower = 4,        // [towerId]
    BuildTower = 5,       // [towerId, towerType, address] and go
    ChangeProperty = 6,   // no args
    BuildGod = 7,         // [godId, address] and go
    SellGod = 8,          // [godId]
    MoveGod = 9,          // [godId, address]
    WakeGod = 10,         // [godId]
    SleepGod = 11,        // [godId]
  };

  struct OneRecord {
    RecordType type = RecordType::KillAllMonsters;
    std::vector<std::int32_t> args;
    // The scene object of a tower or god to build, or none.
    engine::Ref<engine::SceneObject> go;
  };

  core::List<OneRecord> records;

  void Record(OneRecord oneRecord) { records.Add(std::move(oneRecord)); }
};
