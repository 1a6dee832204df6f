// Scans the sources, tests, tools, content and docs for identifiers listed in
// engine_vocabulary.txt, so that the engine layer keeps its own names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = RM_SOURCE_DIR;
const fs::path kHere = kRoot / "tests/naming";  // the list and this test name the words
const fs::path kListFile = kHere / "engine_vocabulary.txt";

struct Entry {
  std::string text;
  std::vector<std::string> allowedIn;  // path prefixes relative to the root
};

std::vector<Entry> ReadList() {
  std::ifstream in(kListFile);
  std::vector<Entry> entries;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line.front() == '#') continue;
    Entry entry;
    const auto marker = line.find(" allowed-in ");
    entry.text = line.substr(0, marker);
    if (marker != std::string::npos) {
      std::istringstream paths(line.substr(marker + 12));
      for (std::string p; paths >> p;) entry.allowedIn.push_back(p);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool IsWordChar(char c) { return (std::isalnum(static_cast<unsigned char>(c)) != 0) || c == '_'; }

// A whole-word occurrence: word characters at the ends of the entry may not continue in the text.
bool Contains(const std::string& line, const std::string& text) {
  for (auto at = line.find(text); at != std::string::npos; at = line.find(text, at + 1)) {
    const bool startOk = !IsWordChar(text.front()) || at == 0 || !IsWordChar(line[at - 1]);
    const auto end = at + text.size();
    const bool endOk = !IsWordChar(text.back()) || end == line.size() || !IsWordChar(line[end]);
    if (startOk && endOk) return true;
  }
  return false;
}

bool IsText(const std::string& content) { return content.find('\0') == std::string::npos; }

std::vector<fs::path> ScannedFiles() {
  std::vector<fs::path> files{kRoot / "README.md"};
  for (const char* folder : {"src", "tests", "tools", "content", "docs", "bench"}) {
    if (!fs::is_directory(kRoot / folder)) continue;
    for (const auto& item : fs::recursive_directory_iterator(kRoot / folder)) {
      if (item.is_regular_file() && item.path().parent_path() != kHere) files.push_back(item.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> Findings(const std::vector<Entry>& entries) {
  std::vector<std::string> found;
  for (const fs::path& file : ScannedFiles()) {
    std::ifstream in(file, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!IsText(content)) continue;
    const std::string relative = fs::relative(file, kRoot).generic_string();
    std::istringstream lines(content);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
      for (const Entry& entry : entries) {
        const bool allowed = std::any_of(entry.allowedIn.begin(), entry.allowedIn.end(),
                                         [&](const std::string& p) { return relative.starts_with(p); });
        if (!allowed && Contains(line, entry.text)) {
          found.push_back(relative + ":" + std::to_string(number) + ": '" + entry.text + "'");
        }
      }
    }
  }
  return found;
}

TEST(EngineVocabularyTest, WholeWordMatchingRespectsEntryEnds) {
  struct Case {
    std::string line, text;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"void Awake() override;", "Awake", true},
      {"void OnAwake() override;", "Awake", false},  // the singletons' own set-up hook
      {"PlayOnAwakeResumes", "PlayOnAwake", false},
      {"if (SetAsLastSibling) t.MoveToLast();", "SetAsLastSibling(", false},
      {"t.SetAsLastSibling();", "SetAsLastSibling(", true},
      {"void Start();", "Start() override", false},
      {"void Start() override {}", "Start() override", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Contains(c.line, c.text), c.expected) << c.line << " / " << c.text;
}

TEST(EngineVocabularyTest, TheTreeUsesNoneOfTheListedNames) {
  const std::vector<Entry> entries = ReadList();
  ASSERT_FALSE(entries.empty()) << "cannot read " << kListFile;
  const std::vector<std::string> found = Findings(entries);
  std::string report;
  for (const std::string& f : found) report += f + "\n";
  EXPECT_TRUE(found.empty()) << "names the engine layer does not use:\n" << report;
}

}  // namespace
