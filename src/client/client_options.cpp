/*
 * Turns the client's arguments into a ClientOptions and works out how many frames the run takes.
 * ParseClientOptions walks the list once, with numbers going through ParseNumber, and leaves the
 * checks that involve two options or the disk until after the loop. Bad input ends in a
 * UsageError, so callers get either a complete set of options or an exception.
 */
#include "client/client_options.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace client {
namespace {

// Accepts only text that from_chars consumes to the end: "30" passes, while "30x" and " 30" are
// refused, as is a value too large for Number.
template <typename Number>
Number ParseNumber(std::string_view option, std::string_view text) {
  Number value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) {
    throw UsageError(std::string(option) + ": not a number: \"" + std::string(text) + "\"");
  }
  // Written as !(value > 0) so that NaN is refused too, since comparing it gives false; isfinite
  // catches "inf", which from_chars reads as a number.
  if (!(value > 0) || !std::isfinite(static_cast<double>(value))) {
    throw UsageError(std::string(option) + " must be greater than 0");
  }
  return value;
}

}  // namespace

// An explicit frame count wins. Otherwise part of a frame counts as a whole one: 3 s at 30 fps is
// 90 frames, and 0.05 s is 1.5, which gives 2.
std::int64_t ClientOptions::FrameCount() const {
  if (frames) return *frames;
  const double count = std::ceil(seconds * static_cast<double>(fps));
  // The int64 maximum becomes 2^63 as a double, so >= stops every value whose cast would overflow.
  if (count >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) {
    return std::numeric_limits<std::int64_t>::max();
  }
  return count < 1 ? 1 : static_cast<std::int64_t>(count);
}

ClientOptions ParseClientOptions(std::span<const std::string> args) {
  ClientOptions options;
  // seconds has a default, so its value alone cannot tell whether the option was given.
  bool secondsGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves i on to the option's value, so the loop does not read it as an option; arg still
    // refers to the option itself.
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
      return args[++i];
    };
    if (arg == "--frames") {
      options.frames = ParseNumber<std::int64_t>(arg, value());
    } else if (arg == "--seconds") {
      options.seconds = ParseNumber<double>(arg, value());
      secondsGiven = true;
    } else if (arg == "--fps") {
      options.fps = ParseNumber<float>(arg, value());
    } else if (arg == "--fast") {
      options.fast = true;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--bundle" || arg == "--persistent") {
      const std::string& folder = value();
      if (folder.empty()) throw UsageError(arg + " needs a folder");
      (arg == "--bundle" ? options.bundle : options.persistent) = folder;
    } else if (arg == "--server") {
      // Only invalid_argument is rewrapped; the UsageError from value() is a runtime_error and
      // passes through.
      try {
        options.server = ParseServerAddress(value());
      } catch (const std::invalid_argument& e) {
        throw UsageError(arg + ": " + e.what());
      }
    } else if (arg == "--offline") {
      options.offline = true;
    } else if (arg == "--help" || arg == "-h") {
      // Parsing goes on, so a bad option after --help still throws.
      options.help = true;
    } else {
      throw UsageError("unknown option \"" + arg + "\"");
    }
  }
  if (options.frames && secondsGiven) throw UsageError("--frames and --seconds both say how long to run: give one");
  CheckFolderOption("--bundle", options.bundle);
  CheckFolderOption("--persistent", options.persistent);
  return options;
}

// A path that does not exist passes, as does one whose lookup fails; SetupBundle reports a missing
// bundle later.
void CheckFolderOption(const std::string& option, const std::string& folder) {
  std::error_code ec;
  if (folder.empty() || !std::filesystem::exists(folder, ec) || std::filesystem::is_directory(folder, ec)) return;
  throw UsageError(option + " " + folder + ": not a folder");
}

const char* ClientUsage() {
  return "usage: ravelmoor [--bundle DIR] [--persistent DIR] [--server ADDRESS:PORT]\n"
         "                 [--frames N | --seconds S] [--fps F] [--fast] [--verbose] [--offline]\n"
         "       ravelmoor script [--bundle DIR] [--persistent DIR] [--lenient] FILE.lua [ARGS...]\n"
         "       ravelmoor api [--lua-annotations]\n"
         "       ravelmoor battle --level ID | --levels LIST [options]   (ravelmoor battle --help)\n"
         "       ravelmoor replay [--bundle DIR] FILE\n"
         "       ravelmoor map --level ID [--mode pve|challenge] [--cell PIXELS] [--bundle DIR] [--verbose] FILE.png\n"
         "       ravelmoor help | --help          this text (ravelmoor script --help: the script runner's)\n"
         "  --bundle DIR      the application bundle (default: ../bundle beside the executable's folder)\n"
         "  --persistent DIR  per-user data (default: $XDG_DATA_HOME/ravelmoor or ~/.local/share/ravelmoor)\n"
         "  --server A:P      talk to the game server there at every launch; the address is numeric\n"
         "                    (127.0.0.1:4000, [::1]:4000), names are not looked up\n"
         "  --offline         skip the content update (the packages on the device are used as they are)\n"
         "  --frames N        run N frames (more while a launch is still booting)\n"
         "  --seconds S       run S seconds of game time (default 3)\n"
         "  --fps F           frames per second (default 30)\n"
         "  --fast            run frames back to back instead of in real time\n"
         "  --verbose         show Debug log lines\n";
}

}  // namespace client
