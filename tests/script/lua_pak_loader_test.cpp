// Scripts read from real content packages built by the package builder.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/settings.h"
#include "package/package_builder.h"
#include "package/package_loader.h"
#include "package/package_sources.h"
#include "script/lua_pak_loader.h"
#include "script_fixture.h"

namespace scripttest {
namespace {

class LuaPakLoaderTest : public ScriptTest {
 protected:
  LuaPakLoaderTest() {
    // Set before the build and removed only in the destructor, so packages are built and read
    // under the same setting.
    core::Settings::Global().Set("hash_salt", "PakLoaderTestSalt123");
    // Clears the output of an earlier run, so leftover packages cannot satisfy a lookup.
    std::filesystem::remove_all(root_);
    Halvern::PackageSources sources;
    sources.AddBytes("Lua/game/main.lua", core::ToBytes("return { source = debug.getinfo(1, 'S').source }"));
    sources.AddBytes("Lua/Shared/zorv/util.lua", core::ToBytes("return 'shared util'"));
    sources.AddBytes("Lua/Shared/data/levels.v2.json", core::ToBytes("[1,2]"));
    Halvern::PackageBuilder::Build(sources, root_, {"0.24.7", "0.24.7", ""});
    // The manifest and the package root are static and outlive a test; dropping the manifest keeps
    // one from an earlier test from being used with the packages just built.
    Halvern::PackageLoader::PackageManifest = nullptr;
    Halvern::PackageLoader::SetPackageRoot(root_ + "/Packages");
  }
  ~LuaPakLoaderTest() override {
    Halvern::PackageLoader::SetPackageRoot("");
    core::Settings::Global().Remove("hash_salt");
  }

  std::string root_ = std::string(RM_BINARY_DIR) + "/lua_pak_loader_test";
};

TEST_F(LuaPakLoaderTest, ModulesAndDataFilesComeFromThePackages) {
  auto loader = std::make_shared<Halvern::LuaPakLoader>();
  // The same order as InstallLoader uses: game.main is found under the first path, while zorv.util
  // and the levels file come from the second.
  for (const char* path : {"Lua", "Lua/Shared"}) loader->AddSearchPath(path);
  manager_.AddLoader(loader);
  EXPECT_EQ(Run("return require('game.main').source .. ' ' .. require('zorv.util')").ToText(), "@game/main.lua shared util");
  EXPECT_EQ(manager_.LoadFile("data/levels.v2.json"), core::ToBytes("[1,2]"));
  EXPECT_FALSE(manager_.LoadFile("data/missing.json").has_value());
}

}  // namespace
}  // namespace scripttest
