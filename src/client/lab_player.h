// The player of a headless battle: a Lua module (a file, or the demo player from the packages)
// returning a table of functions, called between steps:
//   Start(battle, lab)  once, before the first step; lab holds the level's facts (below)
//   Step(battle)        before every step; gives inputs with battle:Input(name, {args})
// battle is the HeadlessBattle. lab: level, waves, startGold, towers (one entry per tower kind:
// {kind, type, upgradeType}, melee first), cells (addresses of free cells beside the monster
// paths, nearest the start first, then the other free cells).
#pragma once

#include <memory>
#include <string>

#include "platform/lua/script_function.h"
#include "platform/lua/script_table.h"

class HeadlessBattle;

namespace client {

class LabPlayer {
 public:
  static constexpr const char* kDefaultModule = "Lab.simple_player";
  static constexpr int kStartGold = 200;

  // The file's module, or the default module when file is empty. Throws BootError when it
  // cannot be found or returns no table; script errors as raised.
  explicit LabPlayer(const std::string& file);

  void Start(const std::shared_ptr<HeadlessBattle>& battle);
  void Step(const std::shared_ptr<HeadlessBattle>& battle);

 private:
  engine::lua::ScriptTable module_;
  engine::lua::ScriptFunction start_;
  engine::lua::ScriptFunction step_;
};

}  // namespace client
