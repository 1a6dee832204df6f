/*
 * Runs a battle without a player interface: the constructor builds it from a set-up, inputs go in
 * between steps, and each step advances it once. Events raised by the battle fill a shared tally,
 * from which the result, the figures for scripts and part of the digest are read. Inputs are
 * looked up by name in a table that also checks their arguments, and are recorded with the step
 * count at which they came. Each completed step adds a short digest, so that two runs can be
 * compared step by step.
 */
#include "battle/lab/headless_battle.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "battle/agent/battle_agent.h"
#include "battle/agent/battle_script_table.h"
#include "battle/base/battle_event.h"
#include "battle/base/rainbow.h"
#include "battle/battle.h"
#include "battle/map.h"
#include "battle/map/map_path.h"
#include "battle/pool/ez_pool.h"
#include "battle/rules/battle_property.h"
#include "battle/lab/battle_digest.h"
#include "battle/units/tower.h"
#include "platform/engine/scene_object.h"
#include "table/config.h"
#include "table/records/tower_define.h"

namespace {

// The gold and kill functions of a headless battle: none; the tally listens to the events.
class NoScriptTable : public BattleScriptTable {
 public:
  // An empty std::function throws std::bad_function_call when called, so whoever asks for one has
  // to test it first.
  std::function<void(const std::string&)> TextFunction(const std::string&) const override { return {}; }
  std::function<void(std::int32_t)> IntFunction(const std::string&) const override { return {}; }
  std::function<void()> PlainFunction(const std::string&) const override { return {}; }
  void Dispose() override {}
};

// Checks before narrowing, so 2147483648 is refused instead of turning into a negative id.
std::int32_t Whole(const std::string& op, std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    throw std::invalid_argument(op + ": argument " + std::to_string(value) + " is out of range");
  }
  return static_cast<std::int32_t>(value);
}

bool Flag(const std::string& op, std::int64_t value) {
  if (value != 0 && value != 1) throw std::invalid_argument(op + ": a flag is 0 or 1, not " + std::to_string(value));
  return value == 1;
}

using Args = std::vector<std::int64_t>;
// Input checks the arity before calling apply, which is why the functions in the table index their
// arguments without testing the size. The number apply returns becomes Input's answer.
struct InputKind {
  int arity;  // -1: any number
  std::function<std::int64_t(HeadlessBattle&, BattleAgent&, const std::string&, const Args&)> apply;
};

// The index sequence pairs each parameter with its argument: for two parameters the call becomes
// operation(Whole(op, args[0]), Whole(op, args[1])).
template <typename... Ints, std::size_t... I>
void CallWith(BattleAgent& agent, void (BattleAgent::*operation)(Ints...), const std::string& op, const Args& args,
              std::index_sequence<I...>) {
  (agent.*operation)(Whole(op, args[I])...);
}

// Inputs that take ids and values and answer nothing.
template <typename... Ints>
InputKind Plain(void (BattleAgent::*operation)(Ints...)) {
  // The arity is counted from the agent method's own parameters, so changing that signature
  // changes how many arguments the input takes.
  return {static_cast<int>(sizeof...(Ints)), [operation](HeadlessBattle&, BattleAgent& agent, const std::string& op, const Args& args) {
            CallWith(agent, operation, op, args, std::index_sequence_for<Ints...>{});
            return std::int64_t{0};
          }};
}

// Kept apart from Plain because there a 2 would pass the range check and silently convert to true;
// Flag refuses it.
InputKind Toggle(void (BattleAgent::*operation)(bool)) {
  return {1, [operation](HeadlessBattle&, BattleAgent& agent, const std::string& op, const Args& args) {
            (agent.*operation)(Flag(op, args[0]));
            return std::int64_t{0};
          }};
}

}  // namespace

// Scene objects of towers and gods built by inputs: one fresh object each, as the scripts would give.
static engine::Ref<engine::SceneObject> NewUnitObject(engine::SceneObject* parent, const std::string& name) {
  return engine::SceneObject::Create(name, parent);
}

// Built on the first call and shared by all battles afterwards. The keys are also the names stored
// in recorded inputs, so renaming one makes a recording that uses the old name fail at the lookup.
static const std::unordered_map<std::string, InputKind>& InputKinds() {
  static const std::unordered_map<std::string, InputKind> kinds{
      {"BuildTower", {3, [](HeadlessBattle&, BattleAgent& agent, const std::string& op, const Args& a) {
                        // Three numbers feed four parameters: the third parameter is the new scene
                        // object, so the last number lands fourth.
                        agent.BuildTower(Whole(op, a[0]), Whole(op, a[1]),
                                         NewUnitObject(agent.GetSceneObject(), "Tower " + std::to_string(a[0])), Whole(op, a[2]));
                        return std::int64_t{0};
                      }}},
      {"BuildGod", {2, [](HeadlessBattle&, BattleAgent& agent, const std::string& op, const Args& a) {
                      agent.BuildGod(Whole(op, a[0]), NewUnitObject(agent.GetSceneObject(), "God " + std::to_string(a[0])),
                                     Whole(op, a[1]));
                      return std::int64_t{0};
                    }}},
      {"SellTower", Plain(&BattleAgent::SellTower)},
      {"SellGod", Plain(&BattleAgent::SellGod)},
      {"MoveTower", Plain(&BattleAgent::MoveTower)},
      {"MoveGod", Plain(&BattleAgent::MoveGod)},
      {"SetTowerStartWork", Plain(&BattleAgent::SetTowerStartWork)},
      {"SetTowerStopWork", Plain(&BattleAgent::SetTowerStopWork)},
      {"SetGodStartWork", Plain(&BattleAgent::SetGodStartWork)},
      {"SetGodStopWork", Plain(&BattleAgent::SetGodStopWork)},
      {"KillAllEnemy", Plain(&BattleAgent::KillAllEnemy)},
      {"SpawnWave", Plain(&BattleAgent::SpawnWave)},
      {"TowerLevelUp", Plain(&BattleAgent::TowerLevelUp)},
      {"TowerForgeUp", Plain(&BattleAgent::TowerForgeUp)},
      {"TowerKindAddition", Plain(&BattleAgent::TowerKindAddition)},
      {"AddGodSkin", Plain(&BattleAgent::AddGodSkin)},
      {"PowerSave", Toggle(&BattleAgent::PowerSave)},
      {"DoubleAttack", Toggle(&BattleAgent::DoubleAttack)},
      {"SetPause", Toggle(&BattleAgent::SetPause)},
      {"EditMoveTower", {-1, [](HeadlessBattle&, BattleAgent& agent, const std::string& op, const Args& a) {
                           core::Dictionary<std::int32_t, bool> addresses;
                           // The addresses become keys, so their order carries no meaning and a
                           // repeated one counts once: 3, 3, 5 gives 3 and 5.
                           for (std::int64_t address : a) addresses.Set(Whole(op, address), true);
                           // The one input here with a real answer: 1 when the agent accepts the
                           // edit, 0 when it does not.
                           return std::int64_t{agent.EditMoveTower(addresses) ? 1 : 0};
                         }}},
  };
  return kinds;
}

HeadlessBattle::HeadlessBattle(const BattleInfo& given) {
  // The battle gets a copy of its own: the agent's meta-game inputs (tower levels, forges...)
  // change the record's lists, which the caller's record (a replay's set-up, played again and
  // again) shares otherwise.
  BattleInfo info = CopySetup(given);
  // Filled in before setup_ is taken, so the kept set-up is copied from the completed record.
  if (info.battleMode != BattleMode::Challenge && !info.rainbow) info.rainbow = std::make_shared<Rainbow>();
  // A second copy, because info itself goes to the agent, whose changes would otherwise reach the
  // set-up kept for later.
  setup_ = CopySetup(info);
  // Models come from the pools when the content registered some; without a registry every
  // spawn would log an error, and the simulation needs none of them.
  if (!EzPool::instance) EzPool::Create();
  engine::SceneObject* object = engine::SceneObject::Create("HeadlessBattle");
  object_ = object;
  engine::SceneObject::Create("Pool", object);
  agent_ = object->AddComponent<BattleAgent>();
  if (info.battleMode == BattleMode::Challenge) {
    agent_->CreateChallengeBattle(info);
  } else {
    agent_->CreateBattle(std::make_shared<NoScriptTable>(), info);
  }
  // The handlers, Step and the digest all work on this battle, so it has to exist before anything
  // below runs.
  battle_ = agent_->battle;
  if (!battle_) throw std::logic_error("the battle agent made no battle");
  // The monster paths: the record's, else searched on the empty map, as a player's first
  // look at the level would.
  if (info.paths) battle_->map->SetSavedPath(info);
  // The emptiness test is needed because the loop would leave the flag true for a map with no
  // paths. One missing or empty path is enough to cause a new search: of two starts, one without a
  // path triggers GenNewPath.
  bool allPaths = !battle_->map->paths.Empty();
  for (const auto& [start, path] : battle_->map->paths) allPaths = allPaths && path && path->path.Count() > 0;
  if (!allPaths) battle_->map->GenNewPath();

  // The handlers hold the tally itself, which outlives this object if the battle does.
  BattleEvent& events = *battle_->battleEvent;
  const std::shared_ptr<BattleTally> tally = tally_;
  // The tally is updated before OnGold is raised, so a listener that reads it sees the new total.
  events.AddGoldEvent.Add([this, tally](const core::BigInteger& gold) {
    tally->gold += gold;
    OnGold.Raise(gold);
  });
  events.KillEnemyEvent.Add([this, tally] {
    ++tally->kills;
    OnKill.Raise();
  });
  // A win counts one cleared wave, and a loss is final: win, win, loss, win leaves wavesCleared at
  // 2 and lost set.
  events.GameOverEvent.Add([tally](bool win) {
    if (!win) {
      tally->lost = true;
    } else if (!tally->lost) {
      ++tally->wavesCleared;
    }
  });
  events.WaveStartEvent.Add([this, tally] {
    ++tally->wavesStarted;
    // The wave number is read from the battle's own record, not from setup_, which is a separate
    // copy.
    tally->lastWave = battle_->battleInfo.wave;
  });
  events.MonsterSpawned.Add([tally](std::int32_t) { ++tally->monstersSpawned; });
  events.DamageEvent.Add([this, tally](std::int32_t type, bool isTower, const core::BigInteger& value) {
    if (!isTower) return;
    // Tower damage is reported by the tower's type; its kind comes from that type's row.
    auto kind = towerKinds_.find(type);
    // The kind is looked up once per tower type and then kept, which saves a table search on each
    // later hit. A type without a row is left out of the sums and not remembered.
    if (kind == towerKinds_.end()) {
      const auto row = battle_->Tables().GetTowerByType(type, nullptr);
      if (!row) return;
      kind = towerKinds_.emplace(type, BattleProperty::KindOf(row->Kind)).first;
    }
    tally->damageByKind[kind->second] += value;
  });
}

HeadlessBattle::~HeadlessBattle() {
  if (engine::SceneObject* object = object_.Get()) engine::Destroy(object);
}

std::int64_t HeadlessBattle::Input(const std::string& op, const std::vector<std::int64_t>& args) {
  // Listeners of OnGold and OnKill may run inside Update, and an input from there would have no
  // place between two steps.
  if (stepping_) throw std::logic_error(op + ": inputs are given between steps, not while one runs");
  const auto& kinds = InputKinds();
  const auto kind = kinds.find(op);
  if (kind == kinds.end()) throw std::invalid_argument("no battle input named \"" + op + "\"");
  // An arity of -1 skips this test, which leaves the limit below as the bound on the number of
  // arguments.
  if (kind->second.arity >= 0 && args.size() != static_cast<std::size_t>(kind->second.arity)) {
    throw std::invalid_argument(op + " takes " + std::to_string(kind->second.arity) + " arguments, not " + std::to_string(args.size()));
  }
  if (args.size() > ReplayFile::kMaxArgs) throw std::invalid_argument(op + ": more than " + std::to_string(ReplayFile::kMaxArgs) + " arguments");
  // Recorded before it is applied, so it is on record even when apply throws. An input given after
  // 10 steps carries 10, meaning it belongs before the eleventh.
  inputs_.push_back({steps_, op, args});
  return kind->second.apply(*this, *agent_, op, args);
}

void HeadlessBattle::Step() {
  stepping_ = true;
  try {
    battle_->Update();
  } catch (...) {
    // The flag has to come down here too, or each later Input would be refused. A step that throws
    // is not counted and leaves no digest.
    stepping_ = false;
    throw;
  }
  stepping_ = false;
  // Counted before the digest is taken, so the first digest is made with a count of 1, and entry i
  // of stepDigests_ belongs to step i + 1.
  ++steps_;
  const std::uint64_t digest = DigestNow();
  // The same fold as StateHasher::Short, and the two must stay alike for their values to be
  // comparable: 0x0000000100000003 gives 3 ^ 1 = 2.
  stepDigests_.push_back(static_cast<std::uint32_t>(digest ^ (digest >> 32)));
}

// Shared by Step and StateDigest, so the short and the full digest describe the same fields. The
// step count is part of it, so equal battle states at different steps still hash differently.
std::uint64_t HeadlessBattle::DigestNow() const {
  StateHasher h;
  h.Add(steps_);
  AddBattleState(*battle_, h);
  h.Add(tally_->gold.ToString());
  h.Add(tally_->kills);
  h.Add(tally_->wavesStarted);
  return h.Value();
}

std::string HeadlessBattle::StateDigest() const {
  // Sixteen digits and the terminator; leading zeros are kept, so the text has a fixed length.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(DigestNow()));
  return hex;
}

std::int32_t HeadlessBattle::WaveCount() const {
  if (setup_.battleMode == BattleMode::Challenge) return 1;
  // At least 1, because with a count of 0 the test in Result would call a battle won before any
  // wave was cleared.
  return std::max<std::int32_t>(1, static_cast<std::int32_t>(battle_->map->MapLevels().Count()));
}

std::string HeadlessBattle::Result() const {
  // Tested first, so a loss outweighs any number of cleared waves.
  if (tally_->lost) return "lost";
  return tally_->wavesCleared >= WaveCount() ? "won" : "unfinished";
}
