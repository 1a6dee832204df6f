// The config registry the buffs read their buff and effect rows from: Config::Instance()
// unless another registry was put in its place (tests and tools that build tables in memory).
#pragma once

#include <memory>

class Config;

class BuffTables {
 public:
  BuffTables() = delete;

  // Throws ConfigError when Config.bin failed its header check and nothing stands in for it.
  static const Config& Get();
  // Reads from config from now on; null goes back to Config::Instance().
  static void Use(std::shared_ptr<const Config> config);
};
