// Headless battles of the battle lab: the bundle and tables set up once per process, and one
// level played to its end with a player script between steps.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "battle/lab/battle_run_result.h"
#include "client/battle_options.h"
#include "client/temporary_folder.h"
#include "platform/engine/console.h"

class HeadlessBattle;

namespace client {

// Battle time after which a battle that has not ended counts as unfinished: one hour.
inline constexpr std::int64_t kLabStepLimit = 36000;

// The bundle (read in place), a temporary data folder, the tables and the script types, for the
// life of the object; the engine's log is kept quiet unless verbose, and shown on request.
class LabSession {
 public:
  LabSession(const std::string& bundle, bool verbose);
  ~LabSession();
  LabSession(const LabSession&) = delete;
  LabSession& operator=(const LabSession&) = delete;

  // The digest of the tables loaded, in hex.
  const std::string& Tables() const { return tablesDigest_; }
  void ShowLog(std::ostream& error) const;

 private:
  std::optional<engine::ConsoleCapture> console_;
  std::optional<TemporaryFolder> persistent_;
  std::string tablesDigest_;
};

struct PlayedBattle {
  BattleRunResult result;
  std::shared_ptr<HeadlessBattle> battle;
};

// Plays the level to its end (or the step limit) with the options' player and pictures.
PlayedBattle PlayHeadless(const BattleOptions& options, std::int32_t level, std::int32_t run, std::uint32_t seed);

}  // namespace client
