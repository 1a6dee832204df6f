/*
 * Draws one level's map with its searched monster paths to a PNG and prints a summary line.
 * RunMapCommand parses the arguments first, so help and bad usage return before any folder is made
 * or bundle set up. It then makes a temporary data folder, sets up the bundle against it and calls
 * DrawLevel, which builds a battle just to get at its map. Failures while drawing arrive as
 * exceptions and become status 1.
 */
#include "client/map_command.h"

#include <charconv>
#include <exception>
#include <optional>

#include "battle/base/battle_info.h"
#include "battle/battle.h"
#include "battle/lab/map_picture.h"
#include "battle/map.h"
#include "client/battle_options.h"
#include "client/bundle_setup.h"
#include "client/client_options.h"
#include "client/temporary_folder.h"
#include "platform/engine/app.h"
#include "platform/engine/console.h"
#include "table/config.h"

namespace client {
namespace {

struct MapCommandOptions {
  std::string bundle;
  std::int32_t level = 0;
  // Set together with level, so the check after parsing can tell a missing --level from a given
  // one.
  bool haveLevel = false;
  BattleMode mode = BattleMode::Pve;
  int cellSize = 32;
  std::string file;
  bool verbose = false;
  bool help = false;
};

// MapUsage spells this range and the default of 32 out as text, so a change here must be repeated
// there.
constexpr int kMinCell = 4;
constexpr int kMaxCell = 128;

// The whole text must be the number: "32px" stops the conversion before the end, and an empty or
// overflowing text sets ec. The result is narrowed to 32 bits, so low and high must fit in
// std::int32_t, as both callers' bounds do.
std::int32_t ParseNumber(const std::string& option, const std::string& text, std::int64_t low, std::int64_t high) {
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
    throw UsageError(option + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ", not \"" + text + "\"");
  }
  return static_cast<std::int32_t>(value);
}

// Options and the picture file may come in any order, and a repeated option overwrites the earlier
// value. Throws UsageError for what it rejects.
MapCommandOptions ParseMapOptions(const std::vector<std::string>& args) {
  MapCommandOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Steps i onto the value so that the loop passes over it: for "--level 7 out.png" it returns
    // "7" with i at 1, and the loop goes on at 2. arg still refers to the option, so messages name
    // it rather than its value.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size() || args[i + 1].empty()) throw UsageError(arg + " needs a value");
      return args[++i];
    };
    if (arg == "--help") {
      options.help = true;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--level") {
      options.level = ParseNumber(arg, value(), 1, INT32_MAX);
      options.haveLevel = true;
    } else if (arg == "--mode") {
      options.mode = ParseBattleMode(value());
    } else if (arg == "--cell") {
      options.cellSize = ParseNumber(arg, value(), kMinCell, kMaxCell);
    } else if (arg == "--bundle") {
      options.bundle = value();
      CheckFolderOption(arg, options.bundle);
    } else if (arg.starts_with("--")) {
      throw UsageError("unknown option \"" + arg + "\"");
    } else if (options.file.empty()) {
      options.file = arg;
    } else {
      throw UsageError("one picture file only, not also \"" + arg + "\"");
    }
  }
  // With --help neither a level nor a file is required, so "map --help" alone is accepted.
  if (!options.help && !options.haveLevel) throw UsageError("--level ID is needed");
  if (!options.help && options.file.empty()) throw UsageError("no picture file given");
  return options;
}

void DrawLevel(const MapCommandOptions& options, std::ostream& out) {
  BattleInfo info;
  info.battleMode = options.mode;
  info.mapId = options.level;
  // map below refers into this battle, so the pointer is held until the summary is written.
  const std::shared_ptr<Battle> battle = Battle::Create(info);
  Map& map = *battle->map;
  map.Init(options.level);
  map.GenNewPath();
  // The fallback caption name, kept when no configuration is loaded or the table has no row for
  // this map.
  std::string name = "map " + std::to_string(map.levelWorldMapId);
  if (const auto& config = Config::Instance()) {
    if (const auto row = config->GetLevelWorldMapById(map.levelWorldMapId)) name = row->MapName;
  }
  const std::string caption = (options.mode == BattleMode::Pve ? "level " : "challenge ") + std::to_string(options.level) + " - " + name;
  const auto canvas = DrawMapPicture(map, caption, options.cellSize);
  // Saved before the summary is printed, so an exception here leaves no line claiming a picture.
  canvas->SavePng(options.file);
  out << caption << ": " << map.mapData->w << " x " << map.mapData->h << " cells, " << map.paths.Count() << " path(s)";
  for (const auto& [start, path] : map.paths) out << " " << start.ToString() << " " << path->path.Count() << " cells";
  out << " -> " << options.file << " (" << canvas->Width() << " x " << canvas->Height() << " pixels)\n";
}

}  // namespace

const char* MapUsage() {
  return "usage: ravelmoor map --level ID [--mode pve|challenge] [--cell PIXELS] [--bundle DIR] [--verbose] FILE.png\n"
         "  draws level ID's map from above with the monster paths searched on it (no towers)\n"
         "  --mode MODE       pve (default) or challenge levels\n"
         "  --cell PIXELS     side of one cell in the picture, 4 to 128 (default 32)\n"
         "  --bundle DIR      the bundle whose tables are read (default: the built demo bundle)\n"
         "  --verbose         show the engine's log (otherwise shown only when drawing fails)\n"
         "  exit status: 0 written, 1 the level could not be drawn, 2 bad usage\n";
}

int RunMapCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& error) {
  MapCommandOptions options;
  try {
    options = ParseMapOptions(args);
  } catch (const UsageError& e) {
    error << "ravelmoor map: " << e.what() << "\n" << MapUsage();
    return 2;
  }
  if (options.help) {
    out << MapUsage();
    return 0;
  }
  // Stays 1 unless DrawLevel returns, so an exception from any step below gives the failure
  // status.
  int status = 1;
  // Declared outside the try but filled inside it: failing to make the folder is reported like
  // other errors, and the folder still outlives the engine reset at the end.
  std::optional<TemporaryFolder> persistent;
  // The engine's log (the path tiles find no pools in a bare battle) is shown on failure or
  // when asked for.
  std::optional<engine::ConsoleCapture> console;
  if (!options.verbose) console.emplace(true);
  try {
    persistent.emplace();
    if (options.bundle.empty()) options.bundle = DefaultBundlePath();
    SetupBundle(options.bundle, persistent->Path(), PackageReads::kInPlace);
    DrawLevel(options, out);
    status = 0;
  } catch (const std::exception& e) {
    if (console) {
      for (const engine::ConsoleLine& line : console->Lines()) error << line.text << "\n";
    }
    error << "ravelmoor map: " << e.what() << "\n";
  }
  // Player settings reach the data folder before it goes.
  engine::App::Reset();
  return status;
}

}  // namespace client
