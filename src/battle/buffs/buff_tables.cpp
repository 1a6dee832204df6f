/*
 * Picks the buffs' tables anew on each call, a process-wide replacement slot winning over the
 * loaded instance.
 */
#include "battle/buffs/buff_tables.h"

#include <utility>

#include "table/config.h"
#include "table/config_error.h"

namespace {

std::shared_ptr<const Config>& Override() {
  static std::shared_ptr<const Config> config;
  return config;
}

}  // namespace

const Config& BuffTables::Get() {
  if (Override()) return *Override();
  const std::shared_ptr<Config>& config = Config::Instance();
  if (!config) throw ConfigError("the buffs have no tables: Config.bin failed its header check");
  return *config;
}

// Releases the slot's previous registry, so a reference from an earlier Get may dangle.
void BuffTables::Use(std::shared_ptr<const Config> config) { Override() = std::move(config); }
