// Replays inputs through a fuzz target's entry point without libFuzzer: every file named on the
// command line, or every file of a named folder. Besides crashing (sanitizers, escaping
// exceptions), an input fails when it takes longer than the time limit or lifts the process's
// peak memory above the memory limit: the findings this replays include inputs that freeze the
// client or exhaust its memory.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

constexpr double kSecondsPerInput = 10;
constexpr long kPeakMegabytes = 1024;

long PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

std::vector<std::filesystem::path> Inputs(int argc, char** argv) {
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path path(argv[i]);
    if (!std::filesystem::is_directory(path)) {
      inputs.push_back(path);
      continue;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
      if (entry.is_regular_file() && entry.path().filename().string().front() != '.') files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    inputs.insert(inputs.end(), files.begin(), files.end());
  }
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  const auto inputs = Inputs(argc, argv);
  if (inputs.empty()) {
    std::fprintf(stderr, "usage: %s FILE_OR_FOLDER... (no input found)\n", argv[0]);
    return 2;
  }
  int failed = 0;
  for (const auto& path : inputs) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) {
      std::fprintf(stderr, "cannot read %s\n", path.c_str());
      return 2;
    }
    std::printf("replaying %s (%zu bytes)\n", path.c_str(), bytes.size());
    std::fflush(stdout);
    const long peakBefore = PeakMegabytes();
    const auto start = std::chrono::steady_clock::now();
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long peak = PeakMegabytes();
    if (seconds > kSecondsPerInput) {
      std::fprintf(stderr, "FAILED %s: took %.2f s, more than %.0f s\n", path.c_str(), seconds, kSecondsPerInput);
      ++failed;
    }
    if (peak > kPeakMegabytes && peakBefore <= kPeakMegabytes) {
      std::fprintf(stderr, "FAILED %s: peak memory %ld MB, more than %ld MB\n", path.c_str(), peak, kPeakMegabytes);
      ++failed;
    }
  }
  std::printf("%zu inputs replayed, %d failed\n", inputs.size(), failed);
  return failed == 0 ? 0 : 1;
}
