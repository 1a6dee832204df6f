/*
 * Plays a single level of the battle lab step by step and measures it. A LabSession must be alive
 * first, because it sets up the packages, script types and tables that the battle and its player
 * work with. PlayHeadless then lets a LabPlayer act before each battle step, draws the requested
 * pictures between steps and turns the final tally into a result. The battle is returned beside
 * that result, so a caller can still inspect its end state.
 */
#include "client/headless_play.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "battle/base/battle_info.h"
#include "battle/base/tower_kind.h"
#include "battle/lab/battle_picture.h"
#include "battle/lab/bindings.h"
#include "battle/lab/headless_battle.h"
#include "client/bundle_setup.h"
#include "client/client_bindings.h"
#include "client/lab_player.h"
#include "core/digest.h"
#include "package/package_loader.h"
#include "platform/engine/app.h"
#include "platform/lua/type_binding.h"
#include "table/config.h"

namespace client {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Battle time of one step: kLabStepLimit's 36000 steps times 0.1 s give its one hour.
constexpr double kStepSeconds = 0.1;

// Hashes the raw bytes as the package loader delivers them, so the bundle must be set up before
// this is called.
std::string TablesDigest() {
  const auto bytes = Halvern::PackageLoader::ReadAllBytes("Config.bin");
  if (!bytes) throw std::runtime_error("Config.bin is not in the content packages");
  return core::Sha1Hex(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

}  // namespace

LabSession::LabSession(const std::string& bundle, bool verbose) {
  // The capture starts before the set-up below so that the set-up's log lines are kept too, and
  // the folder must exist before SetupBundle is given its path.
  if (!verbose) console_.emplace(true);
  persistent_.emplace();
  SetupBundle(bundle.empty() ? DefaultBundlePath() : bundle, persistent_->Path(), PackageReads::kInPlace);
  RegisterClientBindings();
  engine::lua::Registry::Global().Use("battle/lab", RegisterBattleLabBindings);
  if (!Config::Instance()) throw std::runtime_error("Config.bin failed its header check");
  tablesDigest_ = TablesDigest();
}

// The body runs before the members are destroyed, so the temporary folder and the console capture
// still exist during the reset.
LabSession::~LabSession() { engine::App::Reset(); }

void LabSession::ShowLog(std::ostream& error) const {
  if (!console_) return;
  for (const engine::ConsoleLine& line : console_->Lines()) error << line.text << "\n";
}

namespace {

BattleInfo SetupFor(std::int32_t level, BattleMode mode, std::uint32_t seed) {
  BattleInfo info;
  info.mapId = level;
  info.wave = 1;
  info.battleMode = mode;
  info.seed = seed;
  info.towerKindLevels = core::List<std::int32_t>{0, 0, 0, 0};  // no meta-game bonus for any kind
  if (mode == BattleMode::Challenge) info.challengeId = level;
  return info;
}

std::string Caption(const HeadlessBattle& battle) {
  return "level " + std::to_string(battle.Setup().mapId) + " - wave " + std::to_string(battle.Tally().lastWave) + "/" +
         std::to_string(battle.WaveCount()) + " - gold " + battle.Tally().gold.ToString() + " - step " + std::to_string(battle.Steps());
}

void Snapshot(const HeadlessBattle& battle, const std::string& file) {
  DrawBattlePicture(battle.GetBattle(), Caption(battle))->SavePng(file);
}

}  // namespace

PlayedBattle PlayHeadless(const BattleOptions& options, std::int32_t level, std::int32_t run, std::uint32_t seed) {
  PlayedBattle played;
  BattleRunResult& r = played.result;
  r.level = level;
  r.run = run;
  r.seed = seed;
  const Clock::time_point began = Clock::now();
  played.battle = std::make_shared<HeadlessBattle>(SetupFor(level, options.mode, seed));
  HeadlessBattle& battle = *played.battle;
  LabPlayer player(options.player);
  player.Start(played.battle);
  // Called once at step 0 and again after each step. With snapshotsEvery at 50 it draws steps 0,
  // 50, 100 and so on; the test for a positive value also keeps the modulo from dividing by zero.
  // A requested step beyond the battle's last one gets no picture.
  auto pictures = [&] {
    for (const SnapshotRequest& s : options.snapshots) {
      if (s.step == battle.Steps()) Snapshot(battle, s.file);
    }
    if (options.snapshotsEvery > 0 && battle.Steps() % options.snapshotsEvery == 0) {
      char name[32];
      std::snprintf(name, sizeof name, "step-%06lld.png", static_cast<long long>(battle.Steps()));
      Snapshot(battle, (fs::path(options.snapshotsFolder) / name).string());
    }
  };
  if (options.snapshotsEvery > 0) fs::create_directories(options.snapshotsFolder);
  pictures();
  while (!battle.Over() && battle.Steps() < kLabStepLimit) {
    player.Step(played.battle);
    battle.Step();
    pictures();
  }
  const BattleTally& tally = battle.Tally();
  r.result = battle.Result();
  r.waves = tally.wavesStarted;
  r.kills = tally.kills;
  r.gold = tally.gold.ToString();
  // A kind without an entry in the tally reports "0".
  auto damage = [&](TowerKind kind) {
    const auto it = tally.damageByKind.find(kind);
    return it == tally.damageByKind.end() ? std::string("0") : it->second.ToString();
  };
  r.damageMelee = damage(TowerKind::Melee);
  r.damageRange = damage(TowerKind::Range);
  r.damageMagic = damage(TowerKind::Magic);
  r.steps = battle.Steps();
  r.simSeconds = static_cast<double>(battle.Steps()) * kStepSeconds;
  r.wallSeconds = std::chrono::duration<double>(Clock::now() - began).count();
  return played;
}


}  // namespace client
