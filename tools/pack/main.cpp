// ravelmoor-pack: builds the client's content packages from content folders and checks them.
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/util.h"
#include "core/settings.h"
#include "package/package_builder.h"
#include "package/package_config.h"
#include "package/package_verifier.h"

namespace fs = std::filesystem;

namespace {

// Exit status for a failed build or verification, as opposed to a wrong command line.
constexpr int kFailure = 1;
constexpr int kUsageFailure = 2;
// The channel folder the client uses by default for its update address.
constexpr const char* kDefaultChannelFolder = "PellaniHW";

// Goes to stdout when help is asked for, and to stderr after the message of a UsageError.
constexpr const char* kUsage = R"(usage:
  ravelmoor-pack build [OPTIONS] OUT_DIR SOURCE...
      Writes OUT_DIR/Packages.manifest and OUT_DIR/Packages/<name> for up to sixteen packages.
  ravelmoor-pack verify [--settings FILE] DIR [SOURCE...]
      Checks the manifest, every package's digest, decryption and entries; with SOURCEs, reads
      every logical file back through the client's reader and compares it with its source.

SOURCE is one of
  FOLDER           every file below FOLDER, under its path relative to FOLDER
  PREFIX=FOLDER    the same, below the logical folder PREFIX ("Lua=content/scripts")
  LOGICAL=FILE     one file under the logical path LOGICAL ("Config.bin=build/Config.bin")
Logical paths use "/" ("\" is read as "/"); two sources for one logical path are an error.

OPTIONS
  --settings FILE     build settings JSON (the client's settings.json); "hash_salt" is required,
                      "content_url" gives the default update address. RAVELMOOR_<KEY>
                      environment variables override the file.
  --app-version V     application version the content is for (default: the client's, 0.24.7)
  --version V         content version (default: the application version)
  --update-url URL    the manifest's UpdateURL (default: content_url +
                      "/Ravelmoor/Update/" + channel folder + "/" + application version)
  --channel-folder N  channel folder of the default update address (default: PellaniHW)
)";

// Marks mistakes in the command line, which main answers with the usage text and its own exit
// status. Being a runtime_error, it must be caught before std::exception.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The optional members keep "not given" apart from a value, so that Build can work out defaults
// that depend on one another.
struct Options {
  std::string command;
  std::vector<std::string> operands;
  std::optional<std::string> settings;
  std::optional<std::string> appVersion;
  std::optional<std::string> version;
  std::optional<std::string> updateUrl;
  std::string channelFolder = kDefaultChannelFolder;
};

// Takes the first argument as the command and sorts the rest into options and operands, which may
// be mixed. A repeated option keeps its last value.
Options ParseOptions(int argc, char** argv) {
  Options options;
  if (argc < 2) throw UsageError("no command given");
  options.command = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    // Holds i by reference and moves it on, so the loop does not see the value again as an
    // argument. The value is taken as it is, even if it begins with "--".
    const auto next = [&]() -> std::string {
      if (i + 1 >= argc) throw UsageError(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--settings") options.settings = next();
    else if (arg == "--app-version") options.appVersion = next();
    else if (arg == "--version") options.version = next();
    else if (arg == "--update-url") options.updateUrl = next();
    else if (arg == "--channel-folder") options.channelFolder = next();
    else if (arg.rfind("--", 0) == 0) throw UsageError("unknown option " + arg);
    else options.operands.push_back(arg);
  }
  if (options.command == "verify" && (options.appVersion || options.version || options.updateUrl)) {
    throw UsageError("verify takes only --settings");
  }
  return options;
}

// Turns SOURCE arguments into one set of logical files; Build and Verify both use it, so the same
// arguments mean the same files to both.
Halvern::PackageSources CollectSources(const std::vector<std::string>& arguments) {
  Halvern::PackageSources sources;
  for (const std::string& argument : arguments) {
    // The first "=" splits the argument: "Config.bin=build/a=b.bin" gives the logical path
    // "Config.bin" and the file "build/a=b.bin". A plain folder whose own path holds a "=" is
    // therefore read as a prefix and a folder.
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos) {
      sources.AddFolder(argument);
      continue;
    }
    const std::string logical = argument.substr(0, equals);
    const fs::path path = argument.substr(equals + 1);
    // What is on disk decides between the two forms; a path that does not exist is handed to
    // AddFile.
    if (fs::is_directory(path)) {
      sources.AddFolder(path, logical);
    } else {
      sources.AddFile(logical, path);
    }
  }
  return sources;
}

// A version the client cannot parse would stop its boot, so it is refused here.
std::string CheckedVersion(const std::string& version, const char* what) {
  // The version is compared with itself only to have it parsed. The result is dropped, and an
  // exception means that it cannot be read.
  try {
    Halvern::Util::VersionCompare(version, version);
  } catch (const std::exception&) {
    throw UsageError(std::string(what) + " \"" + version + "\" is not a dotted version of 2 to 4 numbers");
  }
  return version;
}

// Packs the sources into the output folder, the first operand. Wrong versions and empty sources
// are turned down before the builder is called, so they leave no output behind.
int Build(const Options& options) {
  if (options.operands.size() < 2) throw UsageError("build needs OUT_DIR and at least one SOURCE");
  const fs::path out = options.operands.front();
  const Halvern::PackageSources sources =
      CollectSources({options.operands.begin() + 1, options.operands.end()});
  if (sources.Count() == 0) throw std::runtime_error("the sources hold no files");

  Halvern::PackageBuildOptions build;
  // The order matters: the content version falls back to the application version, and the default
  // update address contains it. With --app-version 1.2.0 alone, Version is 1.2.0 too.
  build.AppVersion = CheckedVersion(options.appVersion.value_or(Halvern::PackageConfig::AppVersion), "--app-version");
  build.Version = CheckedVersion(options.version.value_or(build.AppVersion), "--version");
  // content_url comes from the global settings, which main must have loaded by now. Without it an
  // empty string is passed on.
  build.UpdateURL = options.updateUrl.value_or(Halvern::PackageConfig::MakeUpdateURL(
      core::Settings::Global().GetOr("content_url", ""), options.channelFolder, build.AppVersion));

  const auto manifest = Halvern::PackageBuilder::Build(sources, out, build, [](const std::string& line) {
    std::cout << "  " << line << "\n";
  });
  std::cout << "packed " << sources.Count() << " files into " << manifest->PackageHash.Count() << " packages in "
            << out.string() << " (content " << build.Version << " for " << build.AppVersion << ")\n";
  // An empty address is reported but does not fail the build.
  if (build.UpdateURL.empty()) std::cout << "note: no update address (no --update-url and no content_url setting)\n";
  return 0;
}

// Checks a built folder. Without sources the verifier gets a null pointer and no comparison with
// sources is asked for; with them, their logical files are compared too.
int Verify(const Options& options) {
  if (options.operands.empty()) throw UsageError("verify needs DIR");
  const fs::path dir = options.operands.front();
  const std::vector<std::string> arguments(options.operands.begin() + 1, options.operands.end());
  std::optional<Halvern::PackageSources> sources;
  if (!arguments.empty()) sources = CollectSources(arguments);

  const auto report = Halvern::PackageVerifier::Verify(dir, sources ? &*sources : nullptr);
  // All problems are printed, not just the first, before the exit status is settled.
  for (const std::string& problem : report.problems) std::cerr << "ravelmoor-pack: " << problem << "\n";
  if (!report.Ok()) {
    std::cerr << "ravelmoor-pack: " << dir.string() << " failed verification (" << report.problems.size()
              << " problems)\n";
    return kFailure;
  }
  std::cout << "verified " << dir.string() << ": " << report.packages << " packages, " << report.entries << " entries";
  if (sources) std::cout << ", " << report.logicalFiles << " logical files identical to their sources";
  std::cout << "\n";
  return 0;
}

}  // namespace

// Parses, loads the settings and runs one command. Exit status is 0 on success, 1 on failure and 2
// on a usage error.
int main(int argc, char** argv) {
  try {
    const Options options = ParseOptions(argc, argv);
    // Help is recognized only as the first argument; "build --help" ends as an unknown option.
    if (options.command == "-h" || options.command == "--help" || options.command == "help") {
      std::cout << kUsage;
      return 0;
    }
    // Loaded before either command runs, because they work with the global settings.
    if (options.settings) {
      if (!fs::is_regular_file(*options.settings)) throw std::runtime_error("settings file " + *options.settings + " not found");
      core::Settings::Global().Load(*options.settings);
    }
    if (options.command == "build") return Build(options);
    if (options.command == "verify") return Verify(options);
    throw UsageError("unknown command " + options.command);
  } catch (const UsageError& e) {
    std::cerr << "ravelmoor-pack: " << e.what() << "\n" << kUsage;
    return kUsageFailure;
  } catch (const std::exception& e) {
    std::cerr << "ravelmoor-pack: error: " << e.what() << "\n";
    return kFailure;
  }
}
