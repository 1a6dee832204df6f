/*
 * Turns a ReplayFile into JSON lines and back. Write emits the header, inputs, digests and outcome
 * in that order; Read walks the text line by line, takes the first non-blank line as the header
 * and tells the later ones apart by the keys they hold. SetupJson and ReadSetup are a pair: a
 * field name or row order changed in one must change in the other. Reader does the type and range
 * checks, so a malformed value ends in a ReplayFormatError that names its line.
 */
#include "battle/lab/replay_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>

namespace {

using Json = nlohmann::ordered_json;

// Reading one line: every fault names the field it is in.
class Reader {
 public:
  Reader(const Json& object, std::size_t line) : object_(object), line_(line) {}

  std::size_t Line() const { return line_; }

  // Marked noreturn, so callers can go on to use a value straight after its check without a return
  // of their own.
  [[noreturn]] void Fail(const std::string& what) const {
    throw ReplayFormatError("replay line " + std::to_string(line_) + ": " + what);
  }

  // Uses find because operator[] on a const object requires the key to exist. A field that is
  // present but null is returned like any other; ReadSetup relies on that for runes, paths and
  // rainbow.
  const Json& Field(const char* name) const {
    const auto it = object_.find(name);
    if (it == object_.end()) Fail(std::string("\"") + name + "\" is missing");
    return *it;
  }

  template <typename T>
  T Whole(const Json& value, const std::string& name) const {
    // A number written with a fraction or exponent, such as 2.0, is refused here rather than
    // rounded.
    if (!value.is_number_integer()) Fail("\"" + name + "\" must be a whole number");
    // The parser stores numbers without a minus sign as unsigned and the rest as signed, so each
    // kind is checked in its own type. For a 32-bit signed field, 3000000000 fails here, because
    // converting it first would wrap it to a negative number.
    if (value.is_number_unsigned()) {
      const auto v = value.get<std::uint64_t>();
      if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) Fail("\"" + name + "\" is out of range");
      return static_cast<T>(v);
    }
    const auto v = value.get<std::int64_t>();
    // An unsigned target needs only the sign check; comparing a signed value with unsigned limits
    // would convert -1 into a huge number.
    if constexpr (std::is_unsigned_v<T>) {
      if (v < 0) Fail("\"" + name + "\" is out of range");
    } else {
      if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) Fail("\"" + name + "\" is out of range");
    }
    return static_cast<T>(v);
  }

  template <typename T>
  T Whole(const char* name) const { return Whole<T>(Field(name), name); }

  // Checks the length before the caller copies anything, then returns the same value so that it
  // can stand directly in a range loop.
  const Json& Array(const Json& value, const std::string& name, std::size_t max = ReplayFile::kMaxListItems) const {
    if (!value.is_array()) Fail("\"" + name + "\" must be a list");
    if (value.size() > max) Fail("\"" + name + "\" holds more than " + std::to_string(max) + " items");
    return value;
  }

  core::List<std::int32_t> Numbers(const Json& value, const std::string& name) const {
    core::List<std::int32_t> list;
    for (const Json& item : Array(value, name)) list.Add(Whole<std::int32_t>(item, name));
    return list;
  }

  // A list of fixed-length rows of whole numbers, handed to make one element each.
  template <typename Make>
  void Rows(const Json& value, const std::string& name, std::size_t width, Make make) const {
    for (const Json& row : Array(value, name)) {
      // The width is checked before make runs, so make may index up to width - 1 without a check
      // of its own; towerLevels, for example, reads n[0] to n[2].
      if (!row.is_array() || row.size() != width) Fail("\"" + name + "\" rows must be lists of " + std::to_string(width) + " numbers");
      std::vector<std::int32_t> numbers;
      for (const Json& item : row) numbers.push_back(Whole<std::int32_t>(item, name));
      make(numbers);
    }
  }

  float Float(const Json& value, const std::string& name) const {
    if (!value.is_number()) Fail("\"" + name + "\" must be a number");
    const double v = value.get<double>();
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused too.
    // The test must precede the cast: a double such as 1e39 has no float to convert to.
    if (!(v >= -std::numeric_limits<float>::max() && v <= std::numeric_limits<float>::max())) Fail("\"" + name + "\" is out of range");
    return static_cast<float>(v);
  }

  engine::Vector3 Vector(const Json& value, const std::string& name) const {
    if (!value.is_array() || value.size() != 3) Fail("\"" + name + "\" must be a list of 3 numbers");
    return {Float(value[0], name), Float(value[1], name), Float(value[2], name)};
  }

  std::string Text(const Json& value, const std::string& name) const {
    if (!value.is_string()) Fail("\"" + name + "\" must be a text");
    return value.get<std::string>();
  }

  bool Flag(const Json& value, const std::string& name) const {
    if (!value.is_boolean()) Fail("\"" + name + "\" must be true or false");
    return value.get<bool>();
  }

 private:
  // Held by reference, so the parsed line must outlive the Reader. Nested Readers point into the
  // same parsed line.
  const Json& object_;
  std::size_t line_;
};

// A mode other than Challenge is written as "pve"; Read accepts just these two words.
const char* ModeName(BattleMode mode) { return mode == BattleMode::Challenge ? "challenge" : "pve"; }

Json NumbersJson(const core::List<std::int32_t>& list) {
  Json array = Json::array();
  for (std::int32_t v : list) array.push_back(v);
  return array;
}

// Each float widens to a double without loss, and Float narrows it back to the same value, so
// finite positions survive a round trip unchanged.
Json VectorJson(engine::Vector3 v) { return Json::array({v.x, v.y, v.z}); }

// Leaves out the mode and the seed, which Write puts in the header from the replay itself. The
// ordered JSON type keeps keys in the order they are set, so this order is the order in the text.
Json SetupJson(const BattleInfo& info) {
  Json setup;
  setup["mapId"] = info.mapId;
  setup["wave"] = info.wave;
  setup["best"] = info.best;
  setup["buffs"] = NumbersJson(info.buffs);
  Json towerLevels = Json::array();
  // Null entries are dropped, so the list read back can be shorter than the one written. The row
  // order upgradeType, level, forge is what ReadSetup passes to TowerLevel.
  for (const auto& t : info.towerLevels) if (t) towerLevels.push_back({t->upgradeType, t->level, t->forge});
  setup["towerLevels"] = towerLevels;
  // An unset list and an empty one are kept apart: null for the first, [] for the second.
  // ReadSetup restores the same difference, and paths below work the same way.
  if (info.runes) {
    Json runes = Json::array();
    for (const auto& r : *info.runes) if (r) runes.push_back({r->id, r->level});
    setup["runes"] = runes;
  } else {
    setup["runes"] = nullptr;
  }
  Json techs = Json::array();
  for (const auto& t : info.techs) if (t) techs.push_back({t->type, t->level});
  setup["techs"] = techs;
  if (info.paths) {
    Json paths = Json::array();
    for (const auto& path : *info.paths) paths.push_back(NumbersJson(path));
    setup["paths"] = paths;
  } else {
    setup["paths"] = nullptr;
  }
  setup["towerKindLevels"] = NumbersJson(info.towerKindLevels);
  Json gods = Json::array();
  for (const auto& g : info.gods) {
    // Braces in which each item is a pair starting with a string build a JSON object, whereas the
    // plain numbers of the rows above build an array.
    if (g) gods.push_back({{"id", g->id}, {"level", g->level}, {"blessLevels", NumbersJson(g->blessLevels)}, {"skins", NumbersJson(g->skins)}});
  }
  setup["gods"] = gods;
  if (info.rainbow) {
    setup["rainbow"] = {{"unlocked", info.rainbow->unlocked}, {"lastTime", info.rainbow->lastTime}, {"nextTime", info.rainbow->nextTime}};
  } else {
    setup["rainbow"] = nullptr;
  }
  setup["serverTime"] = info.serverTime;
  setup["challengeId"] = info.challengeId;
  setup["goldPosition"] = VectorJson(info.goldPosition);
  setup["rainbowPosition"] = VectorJson(info.rainbowPosition);
  setup["powerSave"] = info.powerSave;
  return setup;
}

// The mode comes from the header because the set-up object does not carry it. The seed is not
// filled in here either; CheckReplay copies it in before playing.
BattleInfo ReadSetup(const Reader& line, const Json& setup, BattleMode mode) {
  if (!setup.is_object()) line.Fail("\"setup\" must be an object");
  // A new Reader over the nested object with the outer line number: lookups go to the set-up,
  // while faults still name the line of the text.
  const Reader r(setup, line.Line());
  BattleInfo info;
  info.battleMode = mode;
  info.mapId = r.Whole<std::int32_t>("mapId");
  info.wave = r.Whole<std::int32_t>("wave");
  info.best = r.Whole<std::int32_t>("best");
  info.buffs = r.Numbers(r.Field("buffs"), "buffs");
  r.Rows(r.Field("towerLevels"), "towerLevels", 3, [&](const std::vector<std::int32_t>& n) {
    info.towerLevels.Add(std::make_shared<TowerLevel>(n[0], n[1], n[2]));
  });
  // The key must be there even when there are no runes: null leaves the list unset, a missing key
  // is an error.
  if (const Json& runes = r.Field("runes"); !runes.is_null()) {
    core::List<std::shared_ptr<Rune>> list;
    r.Rows(runes, "runes", 2, [&](const std::vector<std::int32_t>& n) { list.Add(std::make_shared<Rune>(n[0], n[1])); });
    info.runes = std::move(list);
  }
  r.Rows(r.Field("techs"), "techs", 2, [&](const std::vector<std::int32_t>& n) { info.techs.Add(std::make_shared<Tech>(n[0], n[1])); });
  if (const Json& paths = r.Field("paths"); !paths.is_null()) {
    core::List<core::List<std::int32_t>> list;
    // The item limit applies twice, to the number of paths here and to the cells of each path
    // inside Numbers.
    for (const Json& path : r.Array(paths, "paths")) list.Add(r.Numbers(path, "paths"));
    info.paths = std::move(list);
  }
  info.towerKindLevels = r.Numbers(r.Field("towerKindLevels"), "towerKindLevels");
  for (const Json& god : r.Array(r.Field("gods"), "gods")) {
    if (!god.is_object()) r.Fail("\"gods\" items must be objects");
    const Reader g(god, r.Line());
    auto info_ = std::make_shared<GodInfo>();
    info_->id = g.Whole<std::int32_t>("id");
    info_->level = g.Whole<std::int32_t>("level");
    info_->blessLevels = g.Numbers(g.Field("blessLevels"), "blessLevels");
    info_->skins = g.Numbers(g.Field("skins"), "skins");
    info.gods.Add(info_);
  }
  if (const Json& rainbow = r.Field("rainbow"); !rainbow.is_null()) {
    if (!rainbow.is_object()) r.Fail("\"rainbow\" must be an object or null");
    const Reader rb(rainbow, r.Line());
    info.rainbow = std::make_shared<Rainbow>();
    info.rainbow->unlocked = rb.Flag(rb.Field("unlocked"), "unlocked");
    info.rainbow->lastTime = rb.Whole<std::int32_t>("lastTime");
    info.rainbow->nextTime = rb.Whole<std::int32_t>("nextTime");
  }
  info.serverTime = r.Whole<std::int32_t>("serverTime");
  info.challengeId = r.Whole<std::int32_t>("challengeId");
  info.goldPosition = r.Vector(r.Field("goldPosition"), "goldPosition");
  info.rainbowPosition = r.Vector(r.Field("rainbowPosition"), "rainbowPosition");
  info.powerSave = r.Flag(r.Field("powerSave"), "powerSave");
  return info;
}

}  // namespace

// A plain copy duplicates the shared pointers, not the objects behind them, so the lists and the
// rainbow record are rebuilt with clones. Null entries are dropped on the way.
BattleInfo CopySetup(const BattleInfo& info) {
  BattleInfo copy = info;
  copy.towerLevels = {};
  for (const auto& t : info.towerLevels) if (t) copy.towerLevels.Add(std::make_shared<TowerLevel>(*t));
  if (info.runes) {
    // The copied list still points at the source's runes, so it is replaced by an empty one before
    // the clones go in.
    copy.runes = core::List<std::shared_ptr<Rune>>{};
    for (const auto& r : *info.runes) if (r) copy.runes->Add(std::make_shared<Rune>(*r));
  }
  copy.techs = {};
  for (const auto& t : info.techs) if (t) copy.techs.Add(std::make_shared<Tech>(*t));
  copy.gods = {};
  for (const auto& g : info.gods) if (g) copy.gods.Add(std::make_shared<GodInfo>(*g));
  if (info.rainbow) copy.rainbow = std::make_shared<Rainbow>(*info.rainbow);
  return copy;
}

std::string ReplayFile::Write() const {
  std::string text;
  Json header;
  header["replay"] = kVersion;
  header["level"] = level;
  header["mode"] = ModeName(mode);
  header["seed"] = seed;
  header["tables"] = tablesDigest;
  header["setup"] = SetupJson(setup);
  text += header.dump() + "\n";
  for (const ReplayInput& input : inputs) {
    Json line;
    line["step"] = input.step;
    line["op"] = input.op;
    line["args"] = input.args;
    text += line.dump() + "\n";
  }
  // Splits the digests into lines of 500: 1200 of them give lines starting at 0, 500 and 1000, the
  // last holding 200.
  for (std::size_t from = 0; from < stepDigests.size(); from += kDigestsPerLine) {
    std::string hex;
    for (std::size_t i = from; i < std::min(stepDigests.size(), from + kDigestsPerLine); ++i) {
      // Eight digits and the terminating zero. The padding matters because Read cuts the text
      // every eight characters: 255 must become 000000ff, not ff.
      char word[9];
      std::snprintf(word, sizeof word, "%08x", stepDigests[i]);
      hex += word;
    }
    // The start is the count of digests already written, so the line with 500 begins with the
    // digest of step 501.
    text += Json{{"digests_from", from}, {"digests", hex}}.dump() + "\n";
  }
  if (outcome) {
    Json o;
    o["result"] = outcome->result;
    o["steps"] = outcome->steps;
    o["waves"] = outcome->waves;
    o["kills"] = outcome->kills;
    o["gold"] = outcome->gold;
    o["digest"] = outcome->digest;
    text += Json{{"outcome", o}}.dump() + "\n";
  }
  return text;
}

// Builds the replay as it goes and throws at the first fault, so a caller never receives a partly
// read one. Input and digest lines may be mixed; each kind must be in order within itself.
ReplayFile ReplayFile::Read(std::string_view text) {
  ReplayFile replay;
  std::size_t lineNumber = 0;
  bool haveHeader = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a newline runs to the end of the text; start then lands past the end and
    // the loop stops.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view lineText = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    // Blank lines are skipped after being counted, so the numbers in messages match the text.
    if (lineText.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    // With exceptions switched off, bad JSON comes back as a discarded value, and the check below
    // can report it with its line number.
    const Json object = Json::parse(lineText, nullptr, false);
    const Reader line(object, lineNumber);
    if (object.is_discarded() || !object.is_object()) line.Fail("not a JSON object");
    if (replay.outcome) line.Fail("nothing may follow the outcome");
    if (!haveHeader) {
      // Checked before the other fields, so a replay of another version is reported as such and
      // not as one with a missing field.
      if (line.Whole<std::int32_t>("replay") != kVersion) line.Fail("not a replay of version " + std::to_string(kVersion));
      replay.level = line.Whole<std::int32_t>("level");
      const std::string mode = line.Text(line.Field("mode"), "mode");
      if (mode == "pve") {
        replay.mode = BattleMode::Pve;
      } else if (mode == "challenge") {
        replay.mode = BattleMode::Challenge;
      } else {
        line.Fail("\"mode\" is pve or challenge");
      }
      // Read at its full 64 bits; CheckReplay later refuses a seed that does not fit in 32.
      replay.seed = line.Whole<std::uint64_t>("seed");
      replay.tablesDigest = line.Text(line.Field("tables"), "tables");
      replay.setup = ReadSetup(line, line.Field("setup"), replay.mode);
      haveHeader = true;
    } else if (object.contains("digests_from")) {
      // Must equal the digests read so far, which rules out gaps, repeats and swapped lines. After
      // one full line the next has to say 500, and the message then speaks of step 501, as steps
      // count from 1.
      if (line.Whole<std::uint64_t>("digests_from") != replay.stepDigests.size()) {
        line.Fail("\"digests_from\" must continue at step " + std::to_string(replay.stepDigests.size() + 1));
      }
      const std::string hex = line.Text(line.Field("digests"), "digests");
      if (hex.empty() || hex.size() % 8 != 0 || hex.size() / 8 > kDigestsPerLine) line.Fail("\"digests\" must hold 1 to 500 words of 8 hex digits");
      // Tested before the words are added, so the list cannot grow past the limit.
      if (replay.stepDigests.size() + hex.size() / 8 > kMaxSteps) line.Fail("more than " + std::to_string(kMaxSteps) + " steps");
      for (std::size_t at = 0; at < hex.size(); at += 8) {
        std::uint32_t word = 0;
        const auto [last, ec] = std::from_chars(hex.data() + at, hex.data() + at + 8, word, 16);
        // from_chars stops at the first character that is no hex digit and still reports success,
        // so the end position is checked too: "0x123456" would otherwise read as 0.
        if (ec != std::errc{} || last != hex.data() + at + 8) line.Fail("\"digests\" must be hex digits");
        replay.stepDigests.push_back(word);
      }
    } else if (object.contains("outcome")) {
      const Json& o = line.Field("outcome");
      if (!o.is_object()) line.Fail("\"outcome\" must be an object");
      const Reader r(o, lineNumber);
      ReplayOutcome outcome;
      outcome.result = r.Text(r.Field("result"), "result");
      if (outcome.result != "won" && outcome.result != "lost" && outcome.result != "unfinished") {
        r.Fail("\"result\" is won, lost or unfinished");
      }
      outcome.steps = r.Whole<std::int64_t>("steps");
      outcome.waves = r.Whole<std::int32_t>("waves");
      outcome.kills = r.Whole<std::int64_t>("kills");
      // Gold and digest are checked only for being text. CheckReplay compares them as strings, so
      // a different spelling of the same number counts as a difference.
      outcome.gold = r.Text(r.Field("gold"), "gold");
      outcome.digest = r.Text(r.Field("digest"), "digest");
      // Once this is set, the check near the top of the loop refuses further lines other than
      // blank ones.
      replay.outcome = std::move(outcome);
    } else {
      // Lines without a digest or outcome key count as inputs, so an unknown kind of line fails
      // for a missing "step", "op" or "args".
      if (replay.inputs.size() >= kMaxInputs) line.Fail("more than " + std::to_string(kMaxInputs) + " inputs");
      ReplayInput input;
      input.step = line.Whole<std::int64_t>("step");
      if (input.step < 0) line.Fail("\"step\" is negative");
      // Equal steps are allowed, since several inputs can come before the same step. CheckReplay
      // walks the list once and depends on this order.
      if (!replay.inputs.empty() && input.step < replay.inputs.back().step) line.Fail("\"step\" goes back in time");
      input.op = line.Text(line.Field("op"), "op");
      if (input.op.empty() || input.op.size() > kMaxOpName) line.Fail("\"op\" must be a name of 1 to " + std::to_string(kMaxOpName) + " characters");
      for (const Json& arg : line.Array(line.Field("args"), "args", kMaxArgs)) input.args.push_back(line.Whole<std::int64_t>(arg, "args"));
      replay.inputs.push_back(std::move(input));
    }
  }
  // Reached for empty or blank text, where there is no line to name.
  if (!haveHeader) throw ReplayFormatError("replay: the text holds no header line");
  return replay;
}
