// One battle played headless, as fast as the simulation goes: the battle agent on a scene
// object of its own, a stand-in for the scripts' gold-and-kill table that keeps the tally, and
// every input applied by name so that it can be recorded and played again. Each step is one
// call of the battle's own step (no rendered frames), and the state digest is taken after it.
//
// Inputs and their arguments (whole numbers; flags are 0 or 1):
//   BuildTower towerId towerType address · BuildGod godId address · SellTower towerId ·
//   SellGod godId · MoveTower towerId address · MoveGod godId address · SetTowerStartWork id ·
//   SetTowerStopWork id · SetGodStartWork id · SetGodStopWork id · KillAllEnemy ·
//   SpawnWave levelId wave · TowerLevelUp upgradeType level · TowerForgeUp upgradeType level ·
//   TowerKindAddition kind level · AddGodSkin godId skinId · PowerSave flag · DoubleAttack flag ·
//   SetPause flag · EditMoveTower address...  (answers 1 when the arrangement was applied)
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/base/battle_info.h"
#include "battle/base/tower_kind.h"
#include "battle/lab/replay_file.h"
#include "core/big_integer.h"
#include "core/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class Battle;
class BattleAgent;

// What the battle came to so far.
struct BattleTally {
  core::BigInteger gold;  // every AddGoldEvent summed
  std::int64_t kills = 0;
  std::int32_t wavesStarted = 0;
  std::int32_t lastWave = 0;
  std::int64_t monstersSpawned = 0;
  std::map<TowerKind, core::BigInteger> damageByKind;
  std::int32_t wavesCleared = 0;  // GameOverEvent(true): a wave released and every monster gone
  bool lost = false;              // GameOverEvent(false): a monster reached the end
};

class HeadlessBattle {
 public:
  // Creates a normal battle (a challenge battle in mode Challenge) from the record: the level is
  // its mapId, the random source's seed its seed. A normal battle without a rainbow record gets
  // a locked one. The monster paths are the record's, else those searched on the empty map.
  // Throws what the agent throws for a record it cannot use.
  explicit HeadlessBattle(const BattleInfo& given);
  ~HeadlessBattle();
  HeadlessBattle(const HeadlessBattle&) = delete;
  HeadlessBattle& operator=(const HeadlessBattle&) = delete;

  // Applies the input now and records it at the current step. Throws std::invalid_argument
  // naming the input for an unknown name, a wrong argument count or an argument out of range,
  // std::logic_error while a step runs (inputs come between steps, so that a replay gives them
  // at the same point).
  std::int64_t Input(const std::string& op, const std::vector<std::int64_t>& args);
  // One fixed step of the battle, then its digest.
  void Step();

  std::int64_t Steps() const { return steps_; }
  // The level's waves: the level's wave list in a normal battle, one in a challenge.
  std::int32_t WaveCount() const;
  // Lost, or every wave of the level cleared.
  bool Over() const { return tally_->lost || tally_->wavesCleared >= WaveCount(); }
  const BattleTally& Tally() const { return *tally_; }
  Battle& GetBattle() const { return *battle_; }
  BattleAgent& Agent() const { return *agent_; }
  const BattleInfo& Setup() const { return setup_; }
  const std::vector<ReplayInput>& Inputs() const { return inputs_; }
  const std::vector<std::uint32_t>& StepDigests() const { return stepDigests_; }
  // The full digest of the state now (battle, tally and step count), 16 hex digits.
  std::string StateDigest() const;
  // "won", "lost" or "unfinished".
  std::string Result() const;

  // Raised as the battle reports them (from inside a step).
  core::Event<const core::BigInteger&> OnGold;
  core::Event<> OnKill;

 private:
  std::uint64_t DigestNow() const;

  BattleInfo setup_;
  engine::Ref<engine::SceneObject> object_;
  BattleAgent* agent_ = nullptr;
  std::shared_ptr<Battle> battle_;
  std::shared_ptr<BattleTally> tally_ = std::make_shared<BattleTally>();
  // Tower kinds by tower type, for the damage tally.
  std::map<std::int32_t, TowerKind> towerKinds_;
  std::vector<ReplayInput> inputs_;
  std::vector<std::uint32_t> stepDigests_;
  std::int64_t steps_ = 0;
  bool stepping_ = false;
};
