// Reading a whole bundle through PackageLoader (verify, decrypt, open, inflate every file) next
// to reading the same files from a plain folder, each stored zlib-compressed, and inflating them.
// The fixture, about 50 MB of script-like text and table-like binary files, is generated into a
// temporary folder on first use and removed at exit.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/saturate.h"
#include "core/settings.h"
#include "package/package_builder.h"
#include "package/package_loader.h"

namespace {

// Compares PackageLoader with plain zlib twice: over a whole generated file set, and for one small
// file held in memory. A single Fixture creates the content and stores it both as a bundle and as
// separately compressed files, and the benchmarks share it through Fixture::Get(). Both whole-set
// runs walk the same file list and check each size, then ReportSizes bases the throughput on
// uncompressed bytes, so the two rates compare directly.
constexpr std::size_t kContentBytes = 50u << 20;

// The logical path names the file in the bundle and, relative to the plain folder, on disk. The
// size is the uncompressed one, which the readers use as the expected length.
struct FixtureFile {
  std::string logical;
  std::size_t size;
};

class Fixture {
 public:
  static Fixture& Get() {
    static Fixture fixture;
    return fixture;
  }
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  const std::vector<FixtureFile>& Files() const { return files_; }
  std::filesystem::path PlainFile(const FixtureFile& file) const { return root_ / "plain" / file.logical; }
  std::filesystem::path PackageFolder() const { return root_ / "bundle/Packages"; }
  std::filesystem::path Manifest() const { return root_ / "bundle/Packages.manifest"; }
  std::uint64_t BundleBytes() const { return bundleBytes_; }
  std::uint64_t PlainBytes() const { return plainBytes_; }

 private:
  Fixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rm-bench-package-XXXXXX").string();
    // mkdtemp replaces the trailing X characters in place, so it needs the string's writable
    // buffer, and pattern holds the real folder name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    root_ = pattern;
    ::unsetenv("RAVELMOOR_HASH_SALT");
    // Set before the bundle is built and before anything is read, so building and loading run
    // under the same value.
    core::Settings::Global().Set("hash_salt", "BenchSaltBenchSalt42");

    // The fixed seed gives the same files on every run, which keeps results comparable between
    // runs.
    std::mt19937 random(42);
    Halvern::PackageSources sources;
    std::size_t total = 0;
    // Sizes run from 2,000 to 201,999 bytes, and the loop ends with the file that reaches the
    // target, so the total can pass 50 MiB by less than one file.
    for (int n = 0; total < kContentBytes; ++n) {
      // Seven of every ten files are scripts: 20 to 26 become .lua, 27 to 29 become .bin.
      const bool text = n % 10 < 7;
      const std::size_t size = 2000 + random() % 200000;
      const std::string logical = (text ? "Lua/module" : "Tables/table") + std::to_string(n) + (text ? ".lua" : ".bin");
      const core::Bytes data = text ? ScriptText(size, random) : TableBytes(size, random);
      sources.AddBytes(logical, data);
      WriteCompressed(root_ / "plain" / logical, data);
      files_.push_back({logical, data.size()});
      total += data.size();
    }
    const auto manifest = Halvern::PackageBuilder::Build(sources, root_ / "bundle", {"0.24.7", "0.24.7", ""});
    // Adds up the package files alone; the manifest's own size is not counted.
    for (const auto& [name, digest] : manifest->PackageHash) {
      bundleBytes_ += std::filesystem::file_size(PackageFolder() / name);
    }
  }

  static core::Bytes ScriptText(std::size_t size, std::mt19937& random) {
    static const char* const words[] = {"local", "function", "return", "end", "if", "then", "self", "value",
                                        "tower", "monster", "skill", "buff", "=", "(", ")", ",", "nil", "true"};
    std::string text;
    while (text.size() < size) {
      text += words[random() % std::size(words)];
      text += random() % 7 == 0 ? "\n" : " ";
      if (random() % 5 == 0) text += std::to_string(random() % 10000);
    }
    // The last word, separator or number may run past the requested size, so the text is cut to
    // the exact length.
    text.resize(size);
    return core::ToBytes(text);
  }

  // Fills 16-byte records: the first eight bytes repeat the low four bits of the record number,
  // the other eight are random. Byte 290 is at position 2 of record 18 and gets 18 & 0x0F = 2;
  // byte 300 is at position 12 and is random. Half the data thus compresses well and half hardly
  // at all.
  static core::Bytes TableBytes(std::size_t size, std::mt19937& random) {
    core::Bytes data(size);
    for (std::size_t n = 0; n < size; ++n) {
      // Records of small counters with some noise, as table columns look.
      data[n] = static_cast<std::uint8_t>(n % 16 < 8 ? (n / 16) & 0x0F : random() & 0xFF);
    }
    return data;
  }

  void WriteCompressed(const std::filesystem::path& path, const core::Bytes& data) {
    // compressBound gives the worst case. compress2 takes size as the capacity and returns the
    // length used, so the buffer is shrunk before it is written.
    uLongf size = compressBound(data.size());
    core::Bytes out(size);
    if (compress2(out.data(), &size, data.data(), data.size(), Z_BEST_COMPRESSION) != Z_OK) {
      throw std::runtime_error("zlib compression failed");
    }
    out.resize(size);
    core::WriteFileAtomic(path, out);
    plainBytes_ += size;
  }

  std::filesystem::path root_;
  std::vector<FixtureFile> files_;
  std::uint64_t bundleBytes_ = 0;
  // Holds the compressed size on disk, despite the name.
  std::uint64_t plainBytes_ = 0;
};

void ReportSizes(benchmark::State& state, std::uint64_t storedBytes) {
  const Fixture& fixture = Fixture::Get();
  std::uint64_t content = 0;
  for (const auto& file : fixture.Files()) content += file.size;
  state.SetBytesProcessed(state.iterations() * core::SaturatingCast<std::int64_t>(content));
  state.counters["files"] = static_cast<double>(fixture.Files().size());
  state.counters["stored_MB"] = static_cast<double>(storedBytes) / (1 << 20);
}

void BM_BundleThroughPackageLoader(benchmark::State& state) {
  const Fixture& fixture = Fixture::Get();
  Halvern::PackageLoader::SetPackageRoot(fixture.PackageFolder().string());
  for (auto _ : state) {
    // Every iteration starts with nothing open, as a fresh process would.
    Halvern::PackageLoader::Reset();
    // Loading the manifest is inside the loop, so its cost is part of the timing.
    Halvern::PackageLoader::PackageManifest = Halvern::PackageManifest::Load(fixture.Manifest());
    for (const auto& file : fixture.Files()) {
      auto data = Halvern::PackageLoader::ReadAllBytes(file.logical);
      // The size check catches a short read that would otherwise pass as a fast one.
      if (!data || data->size() != file.size) {
        state.SkipWithError(("bad read of " + file.logical).c_str());
        return;
      }
      benchmark::DoNotOptimize(data->data());
    }
  }
  ReportSizes(state, fixture.BundleBytes());
}

void BM_PlainFolderWithZlib(benchmark::State& state) {
  const Fixture& fixture = Fixture::Get();
  for (auto _ : state) {
    for (const auto& file : fixture.Files()) {
      const core::Bytes compressed = core::ReadFileBytes(fixture.PlainFile(file));
      core::Bytes data(file.size);
      uLongf size = data.size();
      // The buffer has exactly the expected size: longer content makes uncompress fail, and
      // shorter content shows in the size it returns.
      if (uncompress(data.data(), &size, compressed.data(), compressed.size()) != Z_OK || size != file.size) {
        state.SkipWithError(("bad inflate of " + file.logical).c_str());
        return;
      }
      benchmark::DoNotOptimize(data.data());
    }
  }
  ReportSizes(state, fixture.PlainBytes());
}

// The reference points into the fixture's own list, which lives until exit. The list cannot be
// empty, because the generating loop runs at least once; on a tie the first file wins.
const FixtureFile& SmallestFile() {
  const auto& files = Fixture::Get().Files();
  return *std::min_element(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.size < b.size; });
}

// One small file from an archive already open: the per-read cost once a package is in memory,
// next to inflating the same bytes from memory with zlib.
void BM_CachedSmallReadThroughPackageLoader(benchmark::State& state) {
  const Fixture& fixture = Fixture::Get();
  Halvern::PackageLoader::SetPackageRoot(fixture.PackageFolder().string());
  const FixtureFile& file = SmallestFile();
  // This untimed read opens the package that holds the file, so the loop does not pay for it.
  Halvern::PackageLoader::ReadAllBytes(file.logical);
  for (auto _ : state) benchmark::DoNotOptimize(Halvern::PackageLoader::ReadAllBytes(file.logical)->data());
  state.SetBytesProcessed(state.iterations() * core::SaturatingCast<std::int64_t>(file.size));
}

void BM_CachedSmallReadZlibFromMemory(benchmark::State& state) {
  const Fixture& fixture = Fixture::Get();
  const FixtureFile& file = SmallestFile();
  const core::Bytes compressed = core::ReadFileBytes(fixture.PlainFile(file));
  for (auto _ : state) {
    // The output buffer is allocated inside the loop, so its cost counts here too.
    core::Bytes data(file.size);
    uLongf size = data.size();
    uncompress(data.data(), &size, compressed.data(), compressed.size());
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(state.iterations() * core::SaturatingCast<std::int64_t>(file.size));
}

// One pass covers the whole file set, so a longer minimum time gives more passes to average.
BENCHMARK(BM_BundleThroughPackageLoader)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainFolderWithZlib)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CachedSmallReadThroughPackageLoader);
BENCHMARK(BM_CachedSmallReadZlibFromMemory);

}  // namespace
