// A bad text in the tables reaches the scripts' error reporting once the client's bindings are
// registered.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "client/client_bindings.h"
#include "platform/engine/console.h"
#include "script/lua_loader.h"
#include "script/lua_manager.h"
#include "table/config.h"
#include "table/table_file_builder.h"
#include "table/table_json.h"

namespace {

// Feeds a malformed level text through table loading and follows the error to a Lua module served
// from memory, which keeps the report in a global that the test reads back.
class SentryLoader : public Halvern::LuaLoader {
 public:
  std::optional<core::Bytes> LoadFile(std::string filePath) override {
    // The path carries the "Lua" search path added in the test; any other path yields nullopt.
    if (filePath != "Lua/zorv/sentry.lua") return std::nullopt;
    // reported is not declared local, so it lands in the VM's globals, where the later DoString
    // can read it.
    return core::ToBytes("local M = {} function M.raw_exception(t, m) reported = t .. ' | ' .. m end return M");
  }
};

TEST(ConfigErrorReport, BadTowerLevelTextReachesTheSentryModule) {
  client::RegisterClientBindings();
  Halvern::LuaManager& scripts = *Halvern::LuaManager::Instance();
  scripts.Reset();
  auto loader = std::make_shared<SentryLoader>();
  loader->AddSearchPath("Lua");
  scripts.AddLoader(loader);

  TableFileBuilder builder;
  // "7" parses and "7x" does not, so MLevels ends with one entry and the report names level 3,
  // MLevel 2.
  builder.Add("TowerUpgrade", ParseTableJson(R"([{"Level": 3, "MLevel1": "7", "MLevel2": "7x"}])", "t"), "t");
  // Must exist before Load, which is what logs the line counted at the end.
  engine::ConsoleCapture console;
  const auto config = Config::Load(builder.Finish());
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->GetTowerUpgradeByLevel(3)->MLevels.Count(), 1u);

  const auto reported = scripts.LuaEnv().DoString("return reported");
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported.front().ToText(), "BigIntegerParseFailedx | rawValue:7x level:3 MLevel:2");
  EXPECT_EQ(console.Count("rawValue:7x level:3 MLevel:2"), 1u);
}

}  // namespace
