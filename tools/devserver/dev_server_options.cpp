/*
 * Turns the dev server's command line into DevServerOptions and back. The parser walks the
 * arguments once, with small helpers checking numbers, times and path rules, and tests the rules
 * that join several options only after the loop, since options may come in any order. Whatever it
 * refuses leaves as a UsageError whose text names the option. The reverse direction writes
 * settings in the spelling the parser reads, so a change to an option's name or format has to be
 * made on both sides and in the usage text.
 */
#include "devserver/dev_server_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#include <unistd.h>

namespace devserver {

// Kept in step with the parser by hand, defaults included. --help has no branch in
// ParseDevServerArguments, which would report it as unknown, so a caller has to look for it before
// parsing.
const char* const kDevServerUsage = R"(usage: ravelmoor-devserver [OPTIONS]
The game server side of the reconnecting encrypted stream, on loopback only, for development and
tests. Prints "listening on port N" once it accepts connections; stops on SIGINT or SIGTERM or
after --max-seconds, then prints one line per session.

  --port N            port on 127.0.0.1 and ::1 (default 0: the system chooses)
  --ipv4-only         listen on 127.0.0.1 only
  --ipv6-only         listen on ::1 only
  --handler NAME      application behind the stream: echo (default) or sink
  --max-seconds S     stop after S seconds (default: run until stopped)
  --report FILE       write a JSON report of every session when stopping (its folder must
                      exist and be writable: checked at start)
  --verbose           write connection and handshake events to stderr
  --help              this text

faults, for tests:
  --refuse N          close the first N connections as soon as they are accepted
  --drop-after K      close each connection once it has carried K stream bytes
  --cuts N            close connections at N random points of the stream...
  --cut-span BYTES    ...spread over its first BYTES bytes, both directions counted together
  --seed N            seed of the random cut points (default 1)
  --reuse-status S    answer session resumptions with status S instead of 200
  --reuse-extra N     claim N more received bytes in resumption answers than arrived
  --split-answer      send each handshake answer in two writes, 30 ms apart
  --append-data TEXT  send TEXT as stream data in the same write as a new-session answer

content service (HTTPS on 127.0.0.1; prints "content on https://127.0.0.1:N"):
  --content DIR       serve the files below DIR; POST /check_version.php answers --version-reply
  --cert-dir DIR      where ca.pem (the authority to trust) and server.pem are written
                      (default: DIR.tls beside the content folder)
  --content-port N    its port (default 0: the system chooses)
  --version-reply J   JSON text of every version-check answer (default {})
  --publish DIR2      serve DIR2 instead of DIR once a "Packages.manifest" has been answered...
  --publish-after N   ...N times (default 1): a new content version appears between two checks
  --config-reply J    JSON text of the publisher back-end's configuration answers
  --age-reply J       ... of its age answers
  --security-reply J  ... of its region answers (every <any>/ping answers "pong")
content faults, each for the paths starting with PREFIX ("/" for all), repeatable:
  --status PREFIX=CODE      answer CODE instead
  --delay PREFIX=SECONDS    answer after SECONDS
  --truncate PREFIX=BYTES   send only BYTES of the body, then close
  --alter PREFIX            flip one byte in the middle of the body
  --content-refuse N        close the first N content connections as soon as they are accepted
)";

namespace {

// Accepts plain decimal digits filling the whole text. from_chars stops at the first character it
// cannot use, so "80x" fails because end is not at the end of the text, and "70000" for a 16-bit
// port fails through ec. It takes no leading space or plus sign. A minus would be valid for a
// signed T such as the int of --status, hence the separate test. max narrows the range further, as
// with 999 for status codes.
template <typename T>
T ParseNumber(const std::string& option, const std::string& text, T max = std::numeric_limits<T>::max()) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || text[0] == '-' || ec != std::errc() || end != text.data() + text.size() || value > max) {
    throw UsageError(option + " needs a whole number up to " + std::to_string(max) + ", got \"" + text + "\"");
  }
  return value;
}

// strtod also reads "inf" and "nan" and returns infinity on overflow, which isfinite turns away;
// "1e3" is fine and means 1000. Text left over after the number, as in "5s", is refused. Zero is
// refused as well, because a maxSeconds of 0 stands for no limit and is expressed by leaving the
// option out.
double ParseSeconds(const std::string& option, const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) || value <= 0) {
    throw UsageError(option + " needs a positive number of seconds, got \"" + text + "\"");
  }
  return value;
}

// "PREFIX=VALUE" with a path prefix starting with "/".
std::pair<std::string, std::string> SplitRule(const std::string& option, const std::string& text) {
  // Splits at the last equals sign, so the prefix may contain some itself: "/a=b=404" gives "/a=b"
  // and "404". Empty text has no equals sign and is refused before text[0] is looked at. The value
  // may come back empty, as from "/a="; the number parsers then refuse it.
  const std::size_t equals = text.rfind('=');
  if (equals == std::string::npos || equals == 0 || text[0] != '/') {
    throw UsageError(option + " needs PREFIX=VALUE with a path prefix starting with \"/\", got \"" + text + "\"");
  }
  return {text.substr(0, equals), text.substr(equals + 1)};
}

// The report is written when the server stops; a path it cannot be written to fails now.
void CheckReportPath(const std::string& path) {
  const std::filesystem::path file(path);
  // A bare name such as "report.json" has an empty parent path, which is_directory would not
  // accept as a folder, so the current folder stands in for it.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  // With the ec overload a failing lookup counts as "not a folder" instead of throwing a
  // filesystem_error, so the caller sees a UsageError. For "out/" the parent is "out"; if that
  // exists, the next line refuses the path as a folder.
  if (!std::filesystem::is_directory(folder, ec)) throw UsageError("--report " + path + ": the folder does not exist");
  if (std::filesystem::is_directory(file, ec)) throw UsageError("--report " + path + ": a folder, not a file");
  if (::access(folder.c_str(), W_OK) != 0) throw UsageError("--report " + path + ": the folder is not writable");
}

}  // namespace

// When a single-valued option is repeated the last one wins, while the prefix faults add up in the
// order given. The command line is not touched, and the only outside state consulted is the file
// system, for the report path.
DevServerOptions ParseDevServerArguments(const std::vector<std::string>& args) {
  DevServerOptions options;
  // Creates the content options on first use, so whichever content option comes first switches the
  // service on and the others fill in the same object. That is why the folder can be required only
  // after the loop.
  const auto Content = [](DevServerOptions& o) -> ContentOptions& {
    if (!o.content) o.content.emplace();
    return *o.content;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    // Steps i onto the value, so the loop's own increment then skips it; option still refers to
    // the name, which the error messages need. The next argument is taken whatever it looks like:
    // "--report --verbose" sets the report path to "--verbose". Call it once per value.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(option + " needs a value");
      return args[++i];
    };
    if (option == "--port") {
      options.port = ParseNumber<std::uint16_t>(option, value());
    } else if (option == "--ipv4-only") {
      // Each "only" option clears the other family, so giving both leaves no address at all, which
      // is refused after the loop.
      options.ipv6 = false;
    } else if (option == "--ipv6-only") {
      options.ipv4 = false;
    } else if (option == "--handler") {
      options.handler = value();
      if (options.handler != "echo" && options.handler != "sink") {
        throw UsageError(option + " needs echo or sink, got \"" + options.handler + "\"");
      }
    } else if (option == "--max-seconds") {
      options.maxSeconds = ParseSeconds(option, value());
    } else if (option == "--report") {
      options.reportPath = value();
    } else if (option == "--verbose") {
      options.verbose = true;
    } else if (option == "--refuse") {
      options.refuse = ParseNumber<std::uint32_t>(option, value());
    } else if (option == "--drop-after") {
      options.dropAfter = ParseNumber<std::uint64_t>(option, value());
    } else if (option == "--cuts") {
      options.cuts = ParseNumber<std::uint32_t>(option, value(), 100000);
    } else if (option == "--cut-span") {
      options.cutSpan = ParseNumber<std::uint64_t>(option, value());
    } else if (option == "--seed") {
      options.seed = ParseNumber<std::uint32_t>(option, value());
    } else if (option == "--reuse-status") {
      options.reuseStatus = ParseNumber<std::uint32_t>(option, value(), 999);
    } else if (option == "--reuse-extra") {
      options.reuseExtra = ParseNumber<std::uint64_t>(option, value(), std::numeric_limits<std::int64_t>::max());
    } else if (option == "--split-answer") {
      options.splitAnswer = true;
    } else if (option == "--append-data") {
      options.appendData = value();
    } else if (option == "--content") {
      Content(options).folder = value();
    } else if (option == "--cert-dir") {
      Content(options).certDir = value();
    } else if (option == "--content-port") {
      Content(options).port = ParseNumber<std::uint16_t>(option, value());
    } else if (option == "--publish") {
      Content(options).nextFolder = value();
    } else if (option == "--publish-after") {
      Content(options).publishAfter = ParseNumber<std::uint32_t>(option, value());
    } else if (option == "--version-reply") {
      Content(options).versionReply = value();
    } else if (option == "--config-reply") {
      Content(options).services.config = value();
    } else if (option == "--age-reply") {
      Content(options).services.age = value();
    } else if (option == "--security-reply") {
      Content(options).services.security = value();
    } else if (option == "--status") {
      auto [prefix, code] = SplitRule(option, value());
      Content(options).statuses.emplace_back(prefix, ParseNumber<int>(option, code, 999));
    } else if (option == "--delay") {
      auto [prefix, seconds] = SplitRule(option, value());
      Content(options).delays.emplace_back(prefix, ParseSeconds(option, seconds));
    } else if (option == "--truncate") {
      auto [prefix, bytes] = SplitRule(option, value());
      Content(options).truncations.emplace_back(prefix, ParseNumber<std::uint64_t>(option, bytes));
    } else if (option == "--alter") {
      // There is no value to split off here, so SplitRule does not apply and its demand for a
      // leading slash is repeated. The emptiness test comes first because an argument can be an
      // empty string.
      const std::string prefix = value();
      if (prefix.empty() || prefix[0] != '/') throw UsageError(option + " needs a path prefix starting with \"/\"");
      Content(options).alterations.push_back(prefix);
    } else if (option == "--content-refuse") {
      Content(options).refuse = ParseNumber<std::uint32_t>(option, value());
    } else {
      throw UsageError("unknown option \"" + option + "\"");
    }
  }
  // Present as soon as one content option was given, so "--content-port 8443" alone ends here with
  // an error instead of being ignored.
  if (options.content) {
    ContentOptions& content = *options.content;
    if (content.folder.empty()) throw UsageError("the content options need --content DIR");
    if (content.certDir.empty()) content.certDir = content.folder.string() + ".tls";
  }
  if (!options.ipv4 && !options.ipv6) throw UsageError("--ipv4-only and --ipv6-only exclude each other");
  if (!options.reportPath.empty()) CheckReportPath(options.reportPath);
  // The same relation CutPlan's constructor demands, tested here so that it fails as a usage
  // error. With a gap of 32768 bytes, 4 cuts need a span of at least 131072; --cuts without
  // --cut-span fails because the span defaults to 0. The product is computed in 64 bits, as
  // kMinCutGap is a 64-bit value.
  if (options.cuts > 0 && options.cutSpan < options.cuts * DevServerOptions::kMinCutGap) {
    throw UsageError("--cut-span must be at least " + std::to_string(DevServerOptions::kMinCutGap) +
                     " bytes per cut");
  }
  return options;
}

// Each name and each value becomes an element of its own with no quoting, so the list has to reach
// the program as separate arguments rather than as one shell line. Settings whose zero or empty
// value means "off" are left out in that state.
std::vector<std::string> ToArguments(const DevServerOptions& options) {
  std::vector<std::string> args{"--port", std::to_string(options.port), "--handler", options.handler};
  if (!options.ipv4) args.push_back("--ipv6-only");
  if (!options.ipv6) args.push_back("--ipv4-only");
  // Zero must be left out, not written, because ParseSeconds refuses it.
  if (options.maxSeconds > 0) args.insert(args.end(), {"--max-seconds", std::to_string(options.maxSeconds)});
  if (!options.reportPath.empty()) args.insert(args.end(), {"--report", options.reportPath});
  if (options.verbose) args.push_back("--verbose");
  if (options.refuse > 0) args.insert(args.end(), {"--refuse", std::to_string(options.refuse)});
  if (options.dropAfter > 0) args.insert(args.end(), {"--drop-after", std::to_string(options.dropAfter)});
  if (options.cuts > 0) {
    // The two go together, since the parser refuses cuts without a span long enough for them.
    args.insert(args.end(), {"--cuts", std::to_string(options.cuts), "--cut-span", std::to_string(options.cutSpan)});
  }
  // Written every time: 0 is a usable seed, so no value could mark it as unset.
  args.insert(args.end(), {"--seed", std::to_string(options.seed)});
  // Tests whether a status is present, not whether it is non-zero, so a status of 0 is still
  // passed on.
  if (options.reuseStatus) args.insert(args.end(), {"--reuse-status", std::to_string(*options.reuseStatus)});
  if (options.reuseExtra > 0) args.insert(args.end(), {"--reuse-extra", std::to_string(options.reuseExtra)});
  if (options.splitAnswer) args.push_back("--split-answer");
  if (!options.appendData.empty()) args.insert(args.end(), {"--append-data", options.appendData});
  if (const auto& c = options.content) {
    // An empty certDir goes out as an empty argument; the parser takes it as a value and then
    // fills in its default beside the content folder.
    args.insert(args.end(), {"--content", c->folder.string(), "--cert-dir", c->certDir.string(), "--content-port",
                             std::to_string(c->port), "--version-reply", c->versionReply});
    args.insert(args.end(), {"--config-reply", c->services.config, "--age-reply", c->services.age, "--security-reply",
                             c->services.security});
    // The prefix and number are joined the way SplitRule takes them apart. The number holds no
    // equals sign, so the last one is the one added here, even when the prefix contains others.
    for (const auto& [prefix, code] : c->statuses) args.insert(args.end(), {"--status", prefix + "=" + std::to_string(code)});
    for (const auto& [prefix, seconds] : c->delays) args.insert(args.end(), {"--delay", prefix + "=" + std::to_string(seconds)});
    for (const auto& [prefix, bytes] : c->truncations) args.insert(args.end(), {"--truncate", prefix + "=" + std::to_string(bytes)});
    for (const auto& prefix : c->alterations) args.insert(args.end(), {"--alter", prefix});
    if (c->refuse > 0) args.insert(args.end(), {"--content-refuse", std::to_string(c->refuse)});
    // The count has a meaning only together with a next folder, so without one both are left out
    // and the parser's default of 1 applies.
    if (!c->nextFolder.empty()) {
      args.insert(args.end(), {"--publish", c->nextFolder.string(), "--publish-after", std::to_string(c->publishAfter)});
    }
  }
  return args;
}

}  // namespace devserver
