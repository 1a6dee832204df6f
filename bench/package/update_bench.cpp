// Content updates and extraction with 16 packages of 4 MiB each, on the real paths: the dev
// server's HTTPS content service on loopback, the engine's web requests, the updater's digest
// checks, staging and install; the extractor's copies from a bundle folder.
//
// Baselines in the same run: one web request for one 4 MiB package (the update of all 16 runs
// them side by side, so the goal is well under 16 times that), the 16 requests at once with
// nothing else (the transport's own limit: one client worker, the server's four threads), and
// plain file copies of the same 17 files (manifest and packages) that the extraction copies.
//
// Frames run every 0.5 ms while waiting, so a completion waits at most that long to be handed
// over (a 30 fps client adds up to 33 ms per step).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "app/routine_runner.h"
#include "core/files.h"
#include "core/settings.h"
#include "devserver/content_server.h"
#include "package/package_builder.h"
#include "package/package_config.h"
#include "package/package_extractor.h"
#include "package/package_loader.h"
#include "package/package_updater.h"
#include "platform/engine/app.h"
#include "platform/engine/paths.h"
#include "platform/engine/web/web_request.h"

namespace {

namespace fs = std::filesystem;
using Halvern::PackageConfig;
using Halvern::PackageLoader;

constexpr std::size_t kPackageBytes = 4u << 20;
constexpr const char* kDigits = "0123456789abcdef";

std::string PathInPackage(char digit) {
  for (int i = 0;; ++i) {
    std::string path = "Data/file" + std::to_string(i) + ".bin";
    if (PackageConfig::HashPath(path, true)[0] == digit) return path;
  }
}

std::shared_ptr<Halvern::PackageManifest> Build(const fs::path& dir, unsigned seed, const std::string& version,
                                                const std::string& url) {
  std::mt19937 random(seed);
  Halvern::PackageSources sources;
  for (int i = 0; i < 16; ++i) {
    core::Bytes data(kPackageBytes);
    for (auto& b : data) b = static_cast<std::uint8_t>(random());
    sources.AddBytes(PathInPackage(kDigits[i]), std::move(data));
  }
  return Halvern::PackageBuilder::Build(sources, dir, {PackageConfig::AppVersion, version, url});
}

template <typename Done>
void RunUntil(Done done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done() && std::chrono::steady_clock::now() < limit) {
    engine::App::Frame(0.0005f);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
}

void RunRoutine(engine::Routine routine) {
  const engine::RoutineHandle handle = Halvern::RoutineRunner::Instance()->StartRoutine(std::move(routine));
  RunUntil([&] { return !handle.IsRunning(); });
}

// One bundle (v1), one server folder (v2, every package changed), one device.
struct Fixture {
  Fixture() {
    const fs::path root = fs::temp_directory_path() / ("rm-bench-update-" + std::to_string(::getpid()));
    fs::remove_all(root);
    bundle = root / "bundle";
    site = root / "site";
    persistent = root / "persistent";
    core::Settings::Global().Set("hash_salt", "BenchSalt20Character");
    devserver::ContentOptions options;
    options.folder = site;
    options.certDir = root / "tls";
    fs::create_directories(site);
    server = std::make_unique<devserver::ContentServer>(options);
    server->Start();
    core::Settings::Global().Set("ca_file", server->CaFile().string());
    const std::string url = server->BaseUrl() + "/update";
    local = Build(bundle, 1, "1.0.0", url);
    remote = Build(site / "update", 2, "2.0.0", url);
    engine::App::UseWallClock(true);
    engine::Paths::SetBuiltInFolder(bundle.string());
    engine::Paths::SetPersistentFolder(persistent.string());
    PackageConfig::EnablePackageMode = true;
    PackageLoader::SetPackageRoot((persistent / "Packages").string());
    firstPackage = server->BaseUrl() + "/update/Packages/" + remote->PackageHash.Keys().front();
  }
  ~Fixture() {
    server->Stop();
    std::error_code ec;
    fs::remove_all(bundle.parent_path(), ec);
  }
  fs::path bundle, site, persistent;
  std::unique_ptr<devserver::ContentServer> server;
  std::shared_ptr<Halvern::PackageManifest> local, remote;
  std::string firstPackage;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_DownloadOnePackage(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    auto request = engine::WebRequest::Get(f.firstPackage, 30);
    RunUntil([&] { return request->IsDone(); });
    if (request->Body().size() < kPackageBytes) state.SkipWithError(request->Error().c_str());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kPackageBytes));
}

// The transport alone: the 16 packages requested at once into memory, no digest, no files.
void BM_DownloadSixteenAtOnce(benchmark::State& state) {
  Fixture& f = Shared();
  const std::string base = f.server->BaseUrl() + "/update/Packages/";
  for (auto _ : state) {
    std::vector<std::shared_ptr<engine::WebRequest>> requests;
    for (const auto& name : f.remote->PackageHash.Keys()) requests.push_back(engine::WebRequest::Get(base + name, 30));
    RunUntil([&] {
      for (const auto& r : requests) {
        if (!r->IsDone()) return false;
      }
      return true;
    });
    for (const auto& r : requests) {
      if (r->Body().size() < kPackageBytes) state.SkipWithError(r->Error().c_str());
    }
  }
  state.SetBytesProcessed(state.iterations() * 16 * static_cast<std::int64_t>(kPackageBytes));
}

void BM_UpdateSixteenChangedPackages(benchmark::State& state) {
  Fixture& f = Shared();
  std::int32_t downloaded = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(f.persistent);
    f.local->Save(f.persistent / "Packages.manifest");
    PackageLoader::PackageManifest = f.local;
    state.ResumeTiming();
    bool ok = false;
    RunRoutine(Halvern::PackageUpdater::UpdatePackage([&ok](bool success) { ok = success; }));
    if (!ok) state.SkipWithError("update failed");
    downloaded = Halvern::PackageUpdater::LastRun().successCount;
  }
  state.counters["packages"] = downloaded;
  state.SetBytesProcessed(state.iterations() * 16 * static_cast<std::int64_t>(kPackageBytes));
}

void BM_FirstExtraction(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(f.persistent);
    PackageLoader::PackageManifest = nullptr;
    state.ResumeTiming();
    RunRoutine(Halvern::PackageExtractor::ExtractPackage());
    if (Halvern::PackageExtractor::LastRun().packagesCopied != 16) state.SkipWithError("extraction incomplete");
  }
  state.SetBytesProcessed(state.iterations() * 16 * static_cast<std::int64_t>(kPackageBytes));
}

void BM_CopySameFiles(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(f.persistent);
    state.ResumeTiming();
    fs::create_directories(f.persistent / "Packages");
    fs::copy_file(f.bundle / "Packages.manifest", f.persistent / "Packages.manifest");
    for (const auto& entry : fs::directory_iterator(f.bundle / "Packages")) {
      fs::copy_file(entry.path(), f.persistent / "Packages" / entry.path().filename());
    }
  }
  state.SetBytesProcessed(state.iterations() * 16 * static_cast<std::int64_t>(kPackageBytes));
}

BENCHMARK(BM_DownloadOnePackage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_DownloadSixteenAtOnce)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_UpdateSixteenChangedPackages)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_FirstExtraction)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_CopySameFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
