/*
 * Runs the package updater against a local HTTPS content server and checks what happens to the
 * content on the device. A test starts the server, puts 1.0.0 content on the device with Device,
 * places another set in the served folder with Publish, runs Update to its end, and then compares
 * the callback, the server's requests, the recorded notices and the readable contents. StartServer
 * has to come before Publish and UpdateUrl, because both take the address from server_. The
 * certificate path, download limits, version and loaded manifest are global state that these tests
 * change or inspect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "content_fixture.h"
#include "core/files.h"
#include "devserver/content_server.h"
#include "devserver/test_certificate.h"
#include "package/package_extractor.h"
#include "package/package_updater.h"

namespace contenttest {
namespace {

namespace fs = std::filesystem;
using Halvern::PackageLoader;
using Halvern::PackageUpdater;

// A device with extracted version 1.0.0 content and a content server whose folder "update"
// holds what the test publishes.
class UpdaterTest : public ContentTest {
 protected:
  // Replaces any earlier server, so a test can stop one and start another with different faults.
  // On the first call port_ is 0 and the port the server got is read back; later calls pass that
  // port again.
  void StartServer(devserver::ContentOptions options = {}) {
    options.folder = site_.Path();
    options.certDir = site_ / "tls";
    options.port = port_;  // a restarted server keeps the address the device knows
    fs::create_directories(site_ / "update");
    server_ = std::make_unique<devserver::ContentServer>(options);
    server_->Start();
    port_ = server_->Port();
    // The downloader verifies the server against this file, so a test that wants a different
    // certificate authority has to set it after StartServer.
    core::Settings::Global().Set("ca_file", server_->CaFile().string());
  }
  std::string UpdateUrl() const { return server_->BaseUrl() + "/update"; }

  // The bundle (and so the device after extraction) at 1.0.0 with the given contents.
  void Device(const Contents& contents, const std::string& updateUrl) {
    local_ = contents;
    BuildContent(bundle_.Path(), contents, "1.0.0", updateUrl);
    ASSERT_TRUE(RunRoutine(Halvern::PackageExtractor::ExtractPackage()));
  }
  // Keeps the built manifest in remote_ for later comparison. The manifest's update address points
  // back at this same server, and the default appVersion matches the running application, so only
  // a test that passes its own value publishes content for another one.
  void Publish(const Contents& contents, const std::string& version, const std::string& appVersion = Halvern::PackageConfig::AppVersion) {
    remote_ = BuildContent(site_ / "update", contents, version, UpdateUrl(), appVersion);
  }
  // Runs the update; the callback's calls are recorded.
  void Update() {
    // Clearing lets a test call Update twice and judge each run alone. Comparing calls_ with a
    // one-element vector then also proves that the callback ran exactly once.
    calls_.clear();
    ASSERT_TRUE(RunRoutine(PackageUpdater::UpdatePackage([this](bool ok) { calls_.push_back(ok); }), std::chrono::seconds(30)));
  }
  // The path as the server records it, without scheme or host. Tests use it both to count requests
  // and to choose which package gets a fault.
  std::string PackagePath(char digit) const { return "/update/Packages/" + PackageName(digit); }
  // The loader is reset first so the texts are read anew after an update, not answered from what
  // it had loaded before.
  void ExpectReads(const Contents& contents) {
    PackageLoader::Reset();
    for (const auto& [digit, text] : contents) EXPECT_EQ(PackageLoader::ReadAllText(PathInPackage(digit)), text) << digit;
  }

  // The setting is global and would carry over into the next test. server_ is null if a test ended
  // before StartServer, and some tests have already stopped it, so Stop has to bear a second call.
  void TearDown() override {
    core::Settings::Global().Remove("ca_file");
    if (server_) server_->Stop();
    ContentTest::TearDown();
  }

  TempDir site_;
  // Declared after site_ and therefore destroyed before it, so the server is gone before the
  // folder it serves.
  std::unique_ptr<devserver::ContentServer> server_;
  std::uint16_t port_ = 0;
  Contents local_;
  std::shared_ptr<Halvern::PackageManifest> remote_;
  std::vector<bool> calls_;
};

TEST_F(UpdaterTest, SameVersionFetchesOnlyTheManifest) {
  StartServer();
  Device(MakeContents(3, "v1"), UpdateUrl());
  Publish(MakeContents(3, "v1"), "1.0.0");
  // A deliberately wrong version: finding 1.0.0 afterwards shows that the updater sets it from the
  // manifest even when there is nothing to download.
  Halvern::PackageConfig::Version = "9.9.9";
  // Done before the recorder exists, so this 0 does not show up in the recorded progress.
  Halvern::PackageNotify::SetProgress(0);
  NotifyRecorder notify;
  Update();
  EXPECT_EQ(calls_, std::vector<bool>{true});
  EXPECT_EQ(server_->Requests().size(), 1u);
  EXPECT_EQ(server_->RequestCount("/update/Packages.manifest"), 1);
  EXPECT_EQ(notify.progress, std::vector<std::int32_t>{100});
  EXPECT_EQ(Halvern::PackageConfig::Version, "1.0.0");
  EXPECT_EQ(notify.versions, (std::vector<std::string>{"1.0.0", "1.0.0"}));
}

TEST_F(UpdaterTest, NewerVersionDownloadsChangedAndAddedAndDeletesRemoved) {
  StartServer();
  Contents v1 = MakeContents(4, "v1");  // packages 0 1 2 3
  Device(v1, UpdateUrl());
  Contents v2 = v1;
  // After these edits v2 holds 0, 1, 2 and 5. Packages 0 and 2 keep their texts and must not be
  // requested.
  v2.erase('3');                         // removed
  v2['1'] = "changed in v2";             // changed
  v2['5'] = "added in v2";               // added
  Publish(v2, "1.1.0");
  Halvern::PackageNotify::SetProgress(0);
  NotifyRecorder notify;
  Update();
  EXPECT_EQ(calls_, std::vector<bool>{true});
  EXPECT_EQ(server_->RequestCount(PackagePath('1')), 1);
  EXPECT_EQ(server_->RequestCount(PackagePath('5')), 1);
  EXPECT_EQ(server_->Requests().size(), 3u);  // the manifest and the two packages
  EXPECT_FALSE(fs::exists(PersistentPackage('3')));
  // The saved manifest has to match the published one byte for byte, not merely in its fields.
  EXPECT_EQ(core::ReadFileText(Persistent("Packages.manifest")), remote_->ToJson());
  EXPECT_EQ(core::ReadFileText(Persistent("Packages.manifest")), core::ReadFileText(site_ / "update" / "Packages.manifest"));
  EXPECT_EQ(Halvern::PackageConfig::Version, "1.1.0");
  EXPECT_EQ(notify.versions.back(), "1.1.0");
  // The values fit 20 for the manifest and the remaining 80 shared equally by two packages: 20,
  // then 20 + 40 = 60, then 20 + 80 = 100.
  ASSERT_EQ(notify.progress.size(), 3u);
  EXPECT_EQ(notify.progress[0], 20);
  EXPECT_EQ(notify.progress[1], 60);
  EXPECT_EQ(notify.progress[2], 100);
  EXPECT_EQ(notify.TipsStartingWith("UpdatePackage 1.1.0", false), 1);
  // The byte count includes the manifest as well as the two packages.
  EXPECT_EQ(PackageUpdater::LastRun().bytesDownloaded,
            fs::file_size(site_ / "update" / "Packages.manifest") + fs::file_size(site_ / "update" / "Packages" / PackageName('1')) +
                fs::file_size(site_ / "update" / "Packages" / PackageName('5')));
  ExpectReads(v2);
  for (const auto& entry : fs::directory_iterator(persistent_ / "Packages")) {
    EXPECT_FALSE(entry.path().string().ends_with(".download")) << entry.path();
  }

  // A newer version with the same digests downloads nothing and saves its manifest.
  Publish(v2, "1.2.0");
  Update();
  EXPECT_EQ(calls_, std::vector<bool>{true});
  // Three requests from the first update plus one for the new manifest.
  EXPECT_EQ(server_->Requests().size(), 4u);
  EXPECT_EQ(Halvern::PackageLoader::PackageManifest->Version, "1.2.0");
  EXPECT_EQ(Halvern::PackageManifest::Load(Persistent("Packages.manifest"))->Version, "1.2.0");
}

TEST_F(UpdaterTest, PackageFailingEveryTryKeepsThePreviousContent) {
  StartServer();
  Contents v1 = MakeContents(3, "v1");
  Device(v1, UpdateUrl());
  // The restart uses the same port, so the update address already stored on the device stays valid
  // while the server now answers with faults.
  server_->Stop();
  devserver::ContentOptions options;
  options.statuses.emplace_back(PackagePath('2'), 500);
  StartServer(options);
  Contents v2 = MakeContents(3, "v2");
  Publish(v2, "2.0.0");
  NotifyRecorder notify;
  const auto begin = std::chrono::steady_clock::now();
  Update();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  EXPECT_EQ(calls_, std::vector<bool>{false});
  EXPECT_EQ(server_->RequestCount(PackagePath('2')), 5);
  EXPECT_EQ(notify.TipsStartingWith("DownloadFileFail " + server_->BaseUrl() + PackagePath('2'), true), 5);
  // Packages 0 and 1 arrive, yet one failed package is enough to keep the whole update from taking
  // effect.
  EXPECT_EQ(log_->Count("Update package failed: success=2, failed=1"), 1);
  EXPECT_EQ(log_->Count("Download: " + server_->BaseUrl() + PackagePath('2') + " failed"), 1);
  EXPECT_GE(seconds, 3.5);  // four pauses of about a second between the five tries
  EXPECT_EQ(Halvern::PackageLoader::PackageManifest->Version, "1.0.0");
  EXPECT_EQ(Halvern::PackageManifest::Load(Persistent("Packages.manifest"))->Version, "1.0.0");
  ExpectReads(v1);  // the content in force is untouched and verifies
  // Package 0 did download, so this shows that a failed update also clears away its finished
  // parts.
  EXPECT_FALSE(fs::exists(PersistentPackage('0').string() + ".download"));
}

TEST_F(UpdaterTest, UnreachableServerTriesFiveTimesThenFails) {
  // A port nothing listens on.
  StartServer();
  // The server is started only to obtain an address and then stopped, which leaves a well-formed
  // address that refuses connections.
  const std::string deadUrl = server_->BaseUrl() + "/update";
  server_->Stop();
  Device(MakeContents(2, "v1"), deadUrl);
  NotifyRecorder notify;
  Update();
  EXPECT_EQ(calls_, std::vector<bool>{false});
  EXPECT_EQ(notify.TipsStartingWith("DownloadFileFail " + deadUrl + "/Packages.manifest", true), 5);
  ASSERT_FALSE(notify.tips.empty());
  EXPECT_EQ(notify.tips.back(), (std::pair<std::string, bool>{"GetPackageManifestFail", true}));
}

TEST_F(UpdaterTest, ServerContentForAnotherApplicationChangesNothing) {
  StartServer();
  Contents v1 = MakeContents(2, "v1");
  Device(v1, UpdateUrl());
  Publish(MakeContents(2, "v9"), "9.0.0", "9.9.9");
  Halvern::PackageNotify::SetProgress(0);
  NotifyRecorder notify;
  Update();
  // Content meant for another application is not an error: the callback gets true, only the
  // manifest is fetched and the device keeps what it has.
  EXPECT_EQ(calls_, std::vector<bool>{true});
  EXPECT_EQ(server_->Requests().size(), 1u);
  EXPECT_EQ(notify.progress, std::vector<std::int32_t>{100});
  ExpectReads(v1);
}

TEST_F(UpdaterTest, DownloadsRunSideBySide) {
  devserver::ContentOptions options;
  // The trailing slash limits the delay to package files; "/update/Packages.manifest" does not
  // begin with this prefix. Three packages one after another would need 6 seconds, and even two in
  // a row would need 4, so finishing under 3 shows they overlap.
  options.delays.emplace_back("/update/Packages/", 2.0);
  StartServer(options);
  Device(MakeContents(3, "v1"), UpdateUrl());
  Contents v2 = MakeContents(3, "v2");
  Publish(v2, "1.5.0");
  const auto begin = std::chrono::steady_clock::now();
  Update();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  EXPECT_EQ(calls_, std::vector<bool>{true});
  EXPECT_LT(seconds, 3.0);
  EXPECT_GE(seconds, 2.0);
  ExpectReads(v2);
}

TEST_F(UpdaterTest, UntrustedCertificateIsRefused) {
  StartServer();
  Device(MakeContents(2, "v1"), UpdateUrl());
  Publish(MakeContents(2, "v2"), "2.0.0");
  TempDir other;
  devserver::TestCertificate::Make().WriteTo(other.Path());
  // Replaces the path StartServer set, so the running server's certificate no longer leads to the
  // authority the client accepts.
  core::Settings::Global().Set("ca_file", (other / "ca.pem").string());
  Halvern::PackageConfig::DownloadRetriesMax = 1;
  NotifyRecorder notify;
  Update();
  EXPECT_EQ(calls_, std::vector<bool>{false});
  EXPECT_EQ(server_->Requests().size(), 0u);  // nothing was asked over an unverified connection
  EXPECT_EQ(notify.TipsStartingWith("GetPackageManifestFail", true), 1);
}

// What the server sends back is checked before anything on the device changes.
TEST_F(UpdaterTest, BadAnswersFailOnceAndLeaveTheContent) {
  // Each case damages either the manifest or the package transfers. A rejected manifest gives one
  // "GetPackageManifestFail" tip; a bad package gives none, because its manifest was accepted.
  struct Case {
    const char* what;
    std::string manifest;  // replaces the published manifest when not empty
    devserver::ContentOptions faults;
    int expectedTips;      // of "GetPackageManifestFail"
  };
  StartServer();
  Contents v1 = MakeContents(2, "v1");
  Device(v1, UpdateUrl());
  server_->Stop();
  // The server is stopped, but the object still knows its address, and the restarts below use the
  // same port, so the address in this manifest stays right.
  Publish(MakeContents(2, "v2"), "2.0.0");
  const std::string good = remote_->ToJson();
  // Replaces the first occurrence of from in the good manifest. The text must be present, or
  // replace throws std::out_of_range; the package name case therefore depends on the exact line
  // break and indentation ToJson writes.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  devserver::ContentOptions altered;
  altered.alterations.push_back("/update/Packages/");
  devserver::ContentOptions truncated;
  truncated.truncations.emplace_back("/update/Packages/", 10);
  const std::vector<Case> cases{
      {"not JSON", "<html>", {}, 1},
      {"missing field", with("\"Version\"", "\"Versio\""), {}, 1},
      {"version that does not parse", with("\"2.0.0\"", "\"two\""), {}, 1},
      {"http update address", with("https://", "http://"), {}, 1},
      {"package name that is not a package name", with("\"PackageHash\": {\n    \"", "\"PackageHash\": {\n    \"../"), {}, 1},
      {"altered package bytes", "", altered, 0},
      {"truncated package", "", truncated, 0},
  };
  Halvern::PackageConfig::DownloadRetriesMax = 2;
  for (const auto& c : cases) {
    if (!c.manifest.empty()) core::WriteFileAtomic(site_ / "update" / "Packages.manifest", c.manifest);
    StartServer(c.faults);
    // Package cases need a good manifest again, since the manifest cases before them left a
    // damaged one in the served folder.
    if (c.manifest.empty()) Publish(MakeContents(2, "v2"), "2.0.0");
    NotifyRecorder notify;
    Update();
    EXPECT_EQ(calls_, std::vector<bool>{false}) << c.what;
    EXPECT_EQ(notify.TipsStartingWith("GetPackageManifestFail", true), c.expectedTips) << c.what;
    EXPECT_EQ(Halvern::PackageLoader::PackageManifest->Version, "1.0.0") << c.what;
    ExpectReads(v1);
    server_->Stop();
  }
}

}  // namespace
}  // namespace contenttest
