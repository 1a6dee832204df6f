// The package store driven from real Lua: a bundle built by the real builder, read, verified
// and configured through the script names.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/list.h"
#include "package/bindings.h"
#include "package/package_builder.h"
#include "package/package_config.h"
#include "package/package_file.h"
#include "package/package_loader.h"
#include "platform/engine/app.h"
#include "platform/engine/console.h"
#include "platform/engine/paths.h"
#include "platform/lua/binding.h"
#include "package_fixtures.h"
#include "lua_chunk.h"

namespace {

using Halvern::PackageConfig;
using Halvern::PackageLoader;

// Every setting a script may change, put back after each test.
struct ConfigSnapshot {
  std::string appVersion = PackageConfig::AppVersion;
  std::string version = PackageConfig::Version;
  bool enablePackageMode = PackageConfig::EnablePackageMode;
  std::string apiUrl = PackageConfig::ApiURL;
  std::string updateUrl = PackageConfig::UpdateURL;
  std::int32_t retries = PackageConfig::DownloadRetriesMax;
  std::vector<std::string> searchPaths = PackageConfig::SearchPathList.Items();

  void Restore() const {
    PackageConfig::AppVersion = appVersion;
    PackageConfig::Version = version;
    PackageConfig::EnablePackageMode = enablePackageMode;
    PackageConfig::ApiURL = apiUrl;
    PackageConfig::UpdateURL = updateUrl;
    PackageConfig::DownloadRetriesMax = retries;
    PackageConfig::SearchPathList = core::List<std::string>(searchPaths);
  }
};

class PackageScriptTest : public ::testing::Test {
 protected:
  PackageScriptTest() : salt_(testsupport::kTestSalt) {}

  void SetUp() override {
    Halvern::PackageSources sources;
    sources.AddBytes("Locales/en.json", core::ToBytes(R"({"Start":"Begin"})"));
    sources.AddBytes("Lua\\main.lua", core::ToBytes("\xEF\xBB\xBF-- main\r\nreturn {}\n"));
    sources.AddBytes("Config.bin", core::Bytes{0, 1, 0, 255, 7});
    sources.AddBytes("Locales/wide.txt", core::Bytes{'h', 0, 'i', 0});
    manifest_ = Halvern::PackageBuilder::Build(sources, dir_.Path(), {"0.24.7", "0.24.7", ""});
    PackageLoader::PackageManifest = nullptr;
    PackageLoader::SetPackageRoot((dir_ / "Packages").string());
    engine::lua::Registry::Global().Use("package", Halvern::RegisterPackageBindings);
    vm_ = std::make_unique<engine::lua::Vm>();
  }
  void TearDown() override {
    vm_.reset();
    PackageLoader::PackageManifest = nullptr;
    PackageLoader::SetPackageRoot("");
    config_.Restore();
  }

  std::string Run(const std::string& code) { return testsupport::ChunkText(*vm_, code); }
  std::string ErrorOf(const std::string& code) { return testsupport::ChunkError(*vm_, code); }

  ConfigSnapshot config_;
  testsupport::SaltScope salt_;
  testsupport::TempDir dir_;
  std::shared_ptr<Halvern::PackageManifest> manifest_;
  std::unique_ptr<engine::lua::Vm> vm_;
};

TEST_F(PackageScriptTest, ScriptsReadBundleFilesAsTextBytesAndLines) {
  EXPECT_EQ(Run("return Halvern.PackageLoader.ReadAllText('Locales/en.json')"), R"({"Start":"Begin"})");
  EXPECT_EQ(Run("return Halvern.PackageLoader.ReadAllText('Locales/wide.txt', Halvern.TextEncoding.UTF16LE)"), "hi");
  // Bytes are Lua strings, zeros included.
  EXPECT_EQ(Run("local b = Halvern.PackageLoader.ReadAllBytes('Config.bin') "
                "return #b .. ':' .. b:byte(1) .. ',' .. b:byte(4) .. ',' .. b:byte(5)"),
            "5:0,255,7");
  EXPECT_EQ(Run("local lines = Halvern.PackageLoader.ReadAllLines('Lua/main.lua') "
                "return #lines .. '|' .. lines[1] .. '|' .. lines[2]"),
            "2|-- main|return {}");
  EXPECT_EQ(Run("local L = Halvern.PackageLoader "
                "return tostring(L.ReadAllText('Lua/absent.lua')) .. tostring(L.ReadAllLines('Lua/absent.lua'))"),
            "nilnil");
  EXPECT_EQ(Run("return Halvern.PackageLoader.ResolvePackage('Lua\\\\main.lua')"),
            PackageLoader::ResolvePackage("Lua/main.lua"));
}

TEST_F(PackageScriptTest, AManifestSetByTheScriptVerifiesLaterOpens) {
  const std::string name = PackageLoader::ResolvePackage("Locales/en.json");
  vm_->Globals().Set("json", manifest_->ToJson());
  vm_->Globals().Set("name", name);
  engine::ConsoleCapture console;
  EXPECT_EQ(Run(R"(
    local L = Halvern.PackageLoader
    local manifest = Halvern.PackageManifest.Parse(json)
    manifest.PackageHash[name] = string.rep('0', 32)
    L.PackageManifest = manifest
    local refused = L.ReadAllText('Locales/en.json')
    manifest.PackageHash[name] = Halvern.PackageManifest.Parse(json).PackageHash[name]
    return tostring(refused) .. ' ' .. L.ReadAllText('Locales/en.json')
  )"),
            R"(nil {"Start":"Begin"})");
  EXPECT_EQ(console.Count("package verify failed: " + name), 1u);
  ASSERT_NE(PackageLoader::PackageManifest, nullptr);
  EXPECT_EQ(PackageLoader::PackageManifest->AppVersion, "0.24.7");
  // Reset closes the archives but keeps the manifest.
  Run("Halvern.PackageLoader.Reset()");
  EXPECT_NE(PackageLoader::PackageManifest, nullptr);
}

TEST_F(PackageScriptTest, ScriptsReadAndChangeEveryPublicSetting) {
  const struct {
    const char* write;
    const char* read;
    const char* expected;
  } cases[] = {
      {"C.AppVersion = '1.0.0'", "C.AppVersion", "1.0.0"},
      {"C.Version = '1.0.3'", "C.Version", "1.0.3"},
      {"C.EnablePackageMode = false", "tostring(C.EnablePackageMode)", "false"},
      {"C.ApiURL = 'https://api.example'", "C.ApiURL", "https://api.example"},
      {"C.UpdateURL = 'https://cdn.example/u'", "C.UpdateURL", "https://cdn.example/u"},
      {"C.DownloadRetriesMax = 2", "C.DownloadRetriesMax", "2"},
      {"C.SearchPathList:Add('Lua/Extra')", "table.concat(C.SearchPathList:ToTable(), ',')", "Lua,Lua/Shared,Lua/Extra"},
      {"", "C.PackagePath .. ' ' .. C.PackageLock .. ' ' .. C.PackageManifest",
       "Packages Packages.lock Packages.manifest"},
  };
  for (const auto& c : cases) {
    Run(std::string("local C = Halvern.PackageConfig ") + c.write);
    EXPECT_EQ(Run(std::string("local C = Halvern.PackageConfig return ") + c.read), c.expected) << c.write;
  }
  EXPECT_EQ(PackageConfig::Version, "1.0.3");
  EXPECT_FALSE(PackageConfig::EnablePackageMode);
  EXPECT_EQ(PackageConfig::DownloadRetriesMax, 2);
  EXPECT_EQ(PackageConfig::SearchPathList.Items(), (std::vector<std::string>{"Lua", "Lua/Shared", "Lua/Extra"}));

  // The hashing is the client's own, and its salt stays native.
  EXPECT_EQ(Run("return Halvern.PackageConfig.HashPath('Lua\\\\main.lua', true)"),
            PackageConfig::HashPath("Lua/main.lua", true));
  EXPECT_EQ(Run("return tostring(Halvern.PackageConfig.HashSalt)"), "nil");
}

TEST_F(PackageScriptTest, TheSharedCipherRunsFromScripts) {
  EXPECT_EQ(Run("local rc4 = Halvern.RC4('Key') local out = rc4:XORKeyStream('Plain') .. rc4:XORKeyStream('text') "
                "return (out:gsub('.', function(c) return string.format('%02X', c:byte()) end))"),
            "BBF316E8D940AF0AD3");
}

TEST_F(PackageScriptTest, BadScriptInputRaisesClearErrors) {
  const std::string damaged = PackageLoader::ResolvePackage("Config.bin");
  core::WriteFileAtomic(dir_ / "Packages" / damaged, Halvern::PackageFile::Seal(damaged, testsupport::RandomBytes(500, 4)));
  const struct {
    const char* code;
    std::string error;
  } cases[] = {
      {"Halvern.PackageConfig.PackagePath = 'x'", "Halvern.PackageConfig.PackagePath is read-only"},
      {"Halvern.PackageConfig.DownloadRetriesMax = 2^40", "bad value for Halvern.PackageConfig.DownloadRetriesMax"},
      {"Halvern.PackageConfig.EnablePackageMode = 'no'", "boolean expected"},
      {"Halvern.PackageLoader.ReadAllText('Locales/en.json', 99)", "unknown text encoding 99"},
      {"Halvern.PackageLoader.ReadAllText({})", "no overload of Halvern.PackageLoader.ReadAllText takes (table)"},
      {"Halvern.PackageLoader.ReadAllBytes('Config.bin')", damaged},
      {"Halvern.PackageManifest.Parse('[]', 'remote')", "remote"},
      {"Halvern.RC4('')", "key"},
  };
  for (const auto& c : cases) {
    const std::string error = ErrorOf(c.code);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.code << " -> " << error;
  }
}

}  // namespace

namespace {

TEST_F(PackageScriptTest, ScriptsHearTheBootHubAndRunTheExtractionRoutines) {
  EXPECT_EQ(Run(R"(
    local N = Halvern.PackageNotify
    local seen = {}
    local onProgress = function(p) seen[#seen + 1] = tostring(p) end
    local onTips = function(t, e) seen[#seen + 1] = t .. ':' .. tostring(e) end
    local onVersion = function(v) seen[#seen + 1] = 'v' .. v end
    N.OnProgressChanged:Add(onProgress)
    N.OnTipsChanged:Add(onTips)
    N.OnVersionChanged:Add(onVersion)
    N.Progress = 5
    N.Progress = N.Progress + 20
    N.ChangeTips('Unpacking', false)
    N.ChangeVersion('1.2.3')
    N.OnProgressChanged:Remove(onProgress)
    N.OnTipsChanged:Remove(onTips)
    N.OnVersionChanged:Remove(onVersion)
    N.Progress = 0
    return table.concat(seen, ',')
  )"),
            "5,25,Unpacking:false,v1.2.3");

  testsupport::TempDir persistent;
  engine::Paths::SetBuiltInFolder(dir_.Str());
  engine::Paths::SetPersistentFolder(persistent.Str());
  const std::string name = PackageLoader::ResolvePackage("Locales/en.json");
  vm_->Globals().Set("name", name);
  Run("done = false Halvern.PackageExtractor.ExtractFile(name, true, function() done = true end)");
  for (int frame = 0; frame < 10 && Run("return tostring(done)") != "true"; ++frame) engine::App::Frame(0.01f);
  EXPECT_EQ(Run("return tostring(done)"), "true");
  EXPECT_EQ(core::ReadFileBytes(persistent / "Packages" / name), core::ReadFileBytes(dir_ / "Packages" / name));
  engine::Paths::SetBuiltInFolder({});
  engine::Paths::SetPersistentFolder({});
}

}  // namespace
