// ravelmoor-table: writes table files from JSON, prints them back as JSON, checks them.
#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "core/files.h"
#include "registry_check.h"
#include "platform/engine/console.h"
#include "table/config.h"
#include "table/table_catalog.h"
#include "table/table_file_builder.h"
#include "table/table_file_dump.h"
#include "table/table_format_error.h"
#include "table/table_json.h"

namespace fs = std::filesystem;

namespace {

// Differs from the 1 that failed builds, checks and other errors return, so a script can tell a
// wrong call from bad data.
constexpr int kUsageError = 2;

constexpr const char* kUsage = R"(usage:
  ravelmoor-table build -o OUT.bin [--build-id ID] [--unchecked] INPUT...
      Writes a table file. Each INPUT is a <Table>.json file (an array of row objects keyed by
      column name) or a folder whose *.json files are taken (at least one). The file is loaded
      as the client's registry does first and not written when the load reports an error (the
      input file, rows and column named); --unchecked skips that, for making test files, and
      a file with another --build-id is not checked.
      The folder of OUT.bin must exist.
  ravelmoor-table dump FILE [-o FOLDER | --table NAME]
      Prints the file's tables as one JSON object, writes one <Table>.json per table into
      FOLDER (which build takes back), or prints one table's rows.
  ravelmoor-table check FILE [--build-id ID | --any-build-id] [--registry]
      Verifies the header, the digest and the structure, and counts the rows of each table.
      With --registry it also loads the file as the client's registry does and fails on every
      error the load reports: a key given twice, a bad wave slot or troop text, an attack text
      that does not parse, a wave list that is not ten long.
The build identifier defaults to the one the client expects.
)";

// Caught in main ahead of std::exception, its base, to add the usage text to the message.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One set of arguments for the three commands. Parse only collects them; each command then tests
// for the operands and combinations it needs.
struct Arguments {
  std::vector<std::string> positional;
  std::optional<std::string> output;
  std::optional<std::string> buildId;
  std::optional<std::string> table;
  bool anyBuildId = false;
  bool registry = false;
  bool unchecked = false;
};

// Starts at 2 because main reads the command from argv[1]. With no command the loop does not run
// and the result is empty.
Arguments Parse(int argc, char** argv) {
  Arguments args;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    // Advances the loop's own i, so the value is not parsed again as an argument.
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw UsageError(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "-o" || arg == "--output") {
      args.output = value();
    } else if (arg == "--build-id") {
      args.buildId = value();
    } else if (arg == "--table") {
      args.table = value();
    } else if (arg == "--any-build-id") {
      args.anyBuildId = true;
    } else if (arg == "--registry") {
      args.registry = true;
    } else if (arg == "--unchecked") {
      // After the known options, whatever begins with "-" and has more to it is an error; a lone
      // "-" counts as an operand.
      args.unchecked = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw UsageError("unknown option " + arg);
    } else {
      args.positional.push_back(arg);
    }
  }
  return args;
}

// Only a count of 1 takes the bare noun: "1 row", but "0 rows" and "2 rows". The noun must be one
// that forms its plural with s.
std::string Plural(std::size_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// The files the inputs name; a folder without a *.json file, or one whose *.json entry is a
// dangling link or not a file, is an error rather than an empty table file.
std::vector<fs::path> JsonInputs(const std::vector<std::string>& inputs) {
  std::vector<fs::path> files;
  for (const std::string& input : inputs) {
    // Whatever is not a folder is taken as a file, a missing path included, so that error comes up
    // when Build reads it.
    if (!fs::is_directory(input)) {
      files.emplace_back(input);
      continue;
    }
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(input)) {
      if (entry.path().extension() != ".json") continue;
      std::error_code ec;
      // The check follows links, so a link to a regular file passes. With ec a failed lookup gives
      // false, and so ends in the message below instead of a filesystem exception.
      if (!fs::is_regular_file(entry.path(), ec)) {
        throw std::runtime_error(entry.path().string() + ": " +
                                 (entry.is_symlink() ? "a link to nothing" : "not a file"));
      }
      found.push_back(entry.path());
    }
    if (found.empty()) throw std::runtime_error(input + ": no <Table>.json file in the folder");
    // Directory order is unspecified; sorting makes the tables reach the builder in the same order
    // on each run. Only the files of one folder are sorted, while the inputs themselves keep the
    // order of the command line.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  return files;
}

// Output files go into folders that exist: a mistyped path is not quietly created.
void CheckOutputFolder(const fs::path& output) {
  // A bare name such as "out.bin" has an empty parent, meaning the current folder, and needs no
  // check.
  const fs::path parent = output.parent_path();
  std::error_code ec;
  if (!parent.empty() && !fs::is_directory(parent, ec)) {
    throw std::runtime_error(output.string() + ": the folder " + parent.string() + " does not exist");
  }
}

// Reads a table file; errors name the file.
TableFileDump ReadTableFile(const std::string& path, std::optional<std::string_view> expectedBuildId) {
  // Read outside the try block: only format errors get the path put in front here.
  const core::Bytes bytes = core::ReadFileBytes(path);
  try {
    // With nullopt no particular build identifier is asked for; Dump relies on this to open files
    // made for other builds.
    return TableFileDump::Read(bytes, expectedBuildId);
  } catch (const TableFormatError& e) {
    throw TableFormatError(path + ": " + e.what());
  }
}

// Collects all tables in memory, checks the finished bytes and only then writes them. A failure
// before the write leaves an existing output file as it was.
int Build(const Arguments& args) {
  if (!args.output) throw UsageError("build needs -o OUT.bin");
  if (args.positional.empty()) throw UsageError("build needs at least one input");
  // Tested before the inputs are read, so a mistyped output path fails at once.
  CheckOutputFolder(*args.output);
  TableFileBuilder builder;
  std::size_t rowCount = 0;
  const auto inputs = JsonInputs(args.positional);
  // Kept beside the builder because RegistryErrors takes the parsed rows and file names along with
  // the finished bytes.
  std::vector<TableInput> tables;
  for (const fs::path& input : inputs) {
    // The file name gives the table name: "data/Tower.json" becomes "Tower". The reference is good
    // for this round only, since the next emplace_back may move the elements.
    TableInput& table = tables.emplace_back(
        TableInput{input.stem().string(), input.string(), ParseTableJson(core::ReadFileText(input), input.string())});
    builder.Add(table.table, table.rows, table.file);
    rowCount += table.rows.size();
  }
  const core::Bytes file = builder.Finish(args.buildId.value_or(std::string(TableCatalog::kBuildId)));
  // The file must be one the client's registry takes.
  // The registry takes only its own build identifier: a file made for another is not checked.
  const bool check = !args.unchecked && (!args.buildId || *args.buildId == TableCatalog::kBuildId);
  // When the check is skipped the list is empty, and the file is written like one that passed.
  const std::vector<std::string> errors = check ? RegistryErrors(file, tables) : std::vector<std::string>();
  if (!errors.empty()) {
    for (const std::string& error : errors) std::cerr << error << "\n";
    std::cerr << "ravelmoor-table: " << *args.output << " not written: the registry refuses the tables ("
              << Plural(errors.size(), "error") << ")\n";
    return 1;
  }
  core::WriteFileAtomic(*args.output, file);
  std::cout << "wrote " << *args.output << ": " << Plural(inputs.size(), "table") << ", " << Plural(rowCount, "row")
            << ", " << Plural(file.size(), "byte") << "\n";
  return 0;
}

// Prints or writes the tables in one of three forms: one table's rows, a file per table, or
// everything as one object. The arguments are checked before the file is opened.
int Dump(const Arguments& args) {
  if (args.positional.size() != 1) throw UsageError("dump takes one table file");
  if (args.output && args.table) throw UsageError("dump takes -o or --table, not both");
  // An unknown name is a usage error, whereas a known table that the file lacks prints as an empty
  // array.
  if (args.table && !TableCatalog::FindByName(*args.table)) throw UsageError("no table named " + *args.table);
  const TableFileDump dump = ReadTableFile(args.positional[0], std::nullopt);
  if (dump.buildId != TableCatalog::kBuildId) {
    // Goes to stderr, so that JSON sent from stdout to a file or a pipe stays valid.
    std::cerr << "note: build identifier " << dump.buildId << " (build it back with --build-id " << dump.buildId
              << ")\n";
  }
  // Gives an empty array for a table the file does not have, so callers need no case for it.
  const auto rowsOf = [&](std::string_view name) {
    const auto found = dump.tables.find(std::string(name));
    return found == dump.tables.end() ? TableJson::array() : *found;
  };
  if (args.table) {
    std::cout << FormatTableJson(rowsOf(*args.table));
  } else if (args.output) {
    // The folder itself is made, its parents are not.
    std::error_code ec;
    if (!fs::is_directory(*args.output, ec)) {
      CheckOutputFolder(*args.output);
      fs::create_directory(*args.output);
    }
    // Every table gets a file, an empty one too, so that a stale file left in the folder from
    // an earlier dump cannot slip into the next build.
    for (const TableEntry* table : TableCatalog::Tables()) {
      // Build takes the table name back from this file name, so the two must keep matching.
      const fs::path path = fs::path(*args.output) / (std::string(table->Name()) + ".json");
      const TableJson rows = rowsOf(table->Name());
      core::WriteFileAtomic(path, FormatTableJson(rows));
      std::cout << path.string() << ": " << Plural(rows.size(), "row") << "\n";
    }
  } else {
    std::cout << FormatTableJson(dump.tables);
  }
  return 0;
}

// Loads the file as the client's registry does. Every line the load writes to the engine
// console is one of its reports, and an error fails the check.
int CheckRegistry(const std::string& path) {
  const core::Bytes bytes = core::ReadFileBytes(path);
  // Must exist before the load, so that the lines the load writes are captured.
  const engine::ConsoleCapture console(/*quiet=*/false);
  std::shared_ptr<Config> config;
  try {
    config = Config::Load(bytes);
  } catch (const std::exception& e) {
    throw std::runtime_error(path + ": the registry refuses the file: " + e.what());
  }
  std::size_t errors = 0;
  // Each comparison adds 0 or 1, so only lines of type Error count; other console output does not
  // fail the check.
  for (const engine::ConsoleLine& line : console.Lines()) errors += line.type == engine::ConsoleType::Error;
  // A load that returns no config fails even when it printed no error.
  if (!config || errors > 0) {
    std::cerr << path << ": the registry load reported " << Plural(errors, "error") << "\n";
    return 1;
  }
  std::cout << path << ": the registry loads (" << Plural(config->towerUpgradeType.Count(), "tower line") << ")\n";
  return 0;
}

// Reads the whole file, which verifies it, then loads it through the registry if asked, and prints
// the row counts last.
int Check(const Arguments& args) {
  if (args.positional.size() != 1) throw UsageError("check takes one table file");
  if (args.buildId && args.anyBuildId) throw UsageError("check takes --build-id or --any-build-id, not both");
  const std::string& path = args.positional[0];
  std::optional<std::string_view> expected;
  // Three cases: --any-build-id leaves this empty and accepts all, --build-id demands the given
  // one, and otherwise the client's own is expected. The view points into args, which outlives it.
  if (!args.anyBuildId) expected = args.buildId ? std::string_view(*args.buildId) : TableCatalog::kBuildId;
  const TableFileDump dump = ReadTableFile(path, expected);
  // "ok" only once every check asked for has passed.
  if (args.registry && CheckRegistry(path) != 0) return 1;
  std::cout << path << ": ok (build identifier " << dump.buildId << ", body " << Plural(static_cast<std::size_t>(dump.bodySize), "byte")
            << ")\n";
  for (const auto& [name, rows] : dump.tables.items()) std::cout << "  " << name << ": " << Plural(rows.size(), "row") << "\n";
  return 0;
}

}  // namespace

// Runs the command and turns exceptions into exit statuses. Help is answered before Parse, so
// whatever follows it is ignored.
int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  try {
    if (command == "-h" || command == "--help" || command == "help") {
      std::cout << kUsage;
      return 0;
    }
    // Comes before the command is looked at, so with both an unknown command and an unknown option
    // the option is reported.
    const Arguments args = Parse(argc, argv);
    if (command == "build") return Build(args);
    if (command == "dump") return Dump(args);
    if (command == "check") return Check(args);
    throw UsageError(command.empty() ? "no command given" : "unknown command " + command);
  } catch (const UsageError& e) {
    std::cerr << "ravelmoor-table: " << e.what() << "\n" << kUsage;
    return kUsageError;
  } catch (const std::exception& e) {
    std::cerr << "ravelmoor-table: " << e.what() << "\n";
    return 1;
  }
}
