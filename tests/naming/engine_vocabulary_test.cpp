// Scans the sources, tests, tools, content and docs for the identifiers listed (by digest) in
// engine_vocabulary.txt, so that the engine layer keeps its own names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/digest.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = RM_SOURCE_DIR;
// The scan leaves out the files directly in this folder, among them the list and this test.
const fs::path kHere = kRoot / "tests/naming";
const fs::path kListFile = kHere / "engine_vocabulary.txt";

// An entry matches when the digest, `before` and `after` all agree. Empty context strings match
// any surroundings, and an empty `allowedIn` means that no file is exempt.
struct Entry {
  std::string digest;  // SHA-1 of the identifier, lower-case hex
  std::string before;  // text that must come right before it, if any
  std::string after;   // text that must come right after it, if any
  std::vector<std::string> allowedIn;  // path prefixes relative to the root
};

// Reads one line of the form "digest ; after=( ; allowed-in=src/battle/ docs/x.md". The fields are
// separated by " ; ", the first is the digest, and the others are key=value pairs in any order.
Entry ParseEntry(const std::string& line) {
  Entry entry;
  std::size_t start = 0;
  // For the last field find() gives npos, so `end` becomes the line's length and `start` moves
  // past it, which ends the loop. A line ending in " ; " leaves `start` equal to the length, so
  // one more, empty field is read and reported as unknown.
  for (bool first = true; start <= line.size(); first = false) {
    const std::size_t end = std::min(line.find(" ; ", start), line.size());
    const std::string field = line.substr(start, end - start);
    start = end + 3;
    if (first) {
      entry.digest = field;
      continue;
    }
    // Only the first '=' divides key from value, so a value may itself contain '='.
    const std::size_t eq = field.find('=');
    const std::string key = field.substr(0, eq), value = eq == std::string::npos ? "" : field.substr(eq + 1);
    if (key == "before") {
      entry.before = value;
    } else if (key == "after") {
      entry.after = value;
    } else if (key == "allowed-in") {
      // Prefixes are separated by white space and so cannot contain any.
      std::istringstream paths(value);
      for (std::string p; paths >> p;) entry.allowedIn.push_back(p);
    } else {
      // This marks the running test as failed but does not stop it; the remaining fields are still
      // read.
      ADD_FAILURE() << "unknown field '" << field << "' in " << kListFile;
    }
  }
  return entry;
}

// A file that cannot be opened yields an empty list and no error, so the caller has to check for
// that.
std::vector<Entry> ReadList() {
  std::ifstream in(kListFile);
  std::vector<Entry> entries;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.front() != '#') entries.push_back(ParseEntry(line));
  }
  return entries;
}

// Only ASCII letters, digits and the underscore count, whatever the locale. The bytes of a
// non-ASCII character therefore end a word.
bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Calls found(entry) for every entry that one of the line's identifiers matches.
template <typename Found>
void MatchLine(std::string_view line, const std::vector<Entry>& entries, Found found) {
  for (std::size_t at = 0; at < line.size();) {
    if (!IsWordChar(line[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < line.size() && IsWordChar(line[end])) ++end;
    // The whole run of word characters is hashed, so "OnWobble" never matches an entry for
    // "Wobble", and letter case matters.
    const std::string digest = core::Sha1Hex(line.substr(at, end - at));
    for (const Entry& entry : entries) {
      if (entry.digest != digest) continue;
      // The context must touch the identifier. In "Part::Go()" the text before Go ends with
      // "Part::" and the text after it starts with "()", so extra spaces in between would prevent
      // a match.
      if (!line.substr(0, at).ends_with(entry.before)) continue;
      if (!line.substr(end).starts_with(entry.after)) continue;
      found(entry);
    }
    at = end;
  }
}

bool Matches(std::string_view line, const Entry& entry) {
  bool hit = false;
  MatchLine(line, {entry}, [&](const Entry&) { hit = true; });
  return hit;
}

// A NUL byte marks a file as binary. An empty file counts as text.
bool IsText(const std::string& content) { return content.find('\0') == std::string::npos; }

std::vector<fs::path> ScannedFiles() {
  std::vector<fs::path> files{kRoot / "README.md"};
  for (const char* folder : {"src", "tests", "tools", "content", "docs", "bench"}) {
    // The recursive iterator throws on a folder that does not exist, so such folders are skipped
    // first.
    if (!fs::is_directory(kRoot / folder)) continue;
    for (const auto& item : fs::recursive_directory_iterator(kRoot / folder)) {
      if (item.is_regular_file() && item.path().parent_path() != kHere) files.push_back(item.path());
    }
  }
  // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> Findings(const std::vector<Entry>& entries) {
  std::vector<std::string> found;
  for (const fs::path& file : ScannedFiles()) {
    std::ifstream in(file, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!IsText(content)) continue;
    // generic_string() writes '/' on every platform, as the prefixes in the list do.
    const std::string relative = fs::relative(file, kRoot).generic_string();
    std::istringstream lines(content);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
      MatchLine(line, entries, [&](const Entry& entry) {
        // Prefixes are compared as plain text: "src/battle/" covers that folder, while
        // "src/battle" would also cover "src/battle_log.cpp".
        const bool allowed = std::any_of(entry.allowedIn.begin(), entry.allowedIn.end(),
                                         [&](const std::string& p) { return relative.starts_with(p); });
        if (!allowed) found.push_back(relative + ":" + std::to_string(number) + ": " + line);
      });
    }
  }
  return found;
}

TEST(EngineVocabularyTest, IdentifiersMatchAsWholeWordsWithTheirContext) {
  // Made-up names stand in for listed ones.
  const Entry plain = ParseEntry(core::Sha1Hex("Wobble"));
  const Entry call = ParseEntry(core::Sha1Hex("Wobble") + " ; after=(");
  const Entry hook = ParseEntry(core::Sha1Hex("Go") + " ; after=() override");
  const Entry member = ParseEntry(core::Sha1Hex("Go") + " ; before=Part::");
  struct Case {
    std::string line;
    const Entry* entry;
    bool expected;
  };
  // The two `call` lines differ only in what follows the name: ")" fails and "(" matches. The
  // `hook` entry needs the whole of "() override" right after Go, so a plain declaration passes
  // unnoticed.
  const std::vector<Case> cases = {
      {"void Wobble() override;", &plain, true},
      {"void OnWobble() override;", &plain, false},
      {"WobbleResumes", &plain, false},
      {"if (Wobble) t.MoveToLast();", &call, false},
      {"t.Wobble();", &call, true},
      {"void Go();", &hook, false},
      {"void Go() override {}", &hook, true},
      {"Part::Go()", &member, true},
      {"Other::Go()", &member, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Matches(c.line, *c.entry), c.expected) << c.line;

  const Entry allowed = ParseEntry(core::Sha1Hex("Wobble") + " ; allowed-in=src/battle/ docs/x.md");
  EXPECT_EQ(allowed.allowedIn, (std::vector<std::string>{"src/battle/", "docs/x.md"}));
}

TEST(EngineVocabularyTest, TheTreeUsesNoneOfTheListedNames) {
  const std::vector<Entry> entries = ReadList();
  // Without this stop an unreadable list would let the test pass with nothing checked.
  ASSERT_FALSE(entries.empty()) << "cannot read " << kListFile;
  // SHA-1 has 20 bytes, hence 40 hex digits. A digest of another length could never match, so its
  // entry would be silently useless.
  for (const Entry& entry : entries) EXPECT_EQ(entry.digest.size(), 40u) << "not a SHA-1 digest: " << entry.digest;
  const std::vector<std::string> found = Findings(entries);
  std::string report;
  for (const std::string& f : found) report += f + "\n";
  EXPECT_TRUE(found.empty()) << "names the engine layer does not use:\n" << report;
}

}  // namespace
