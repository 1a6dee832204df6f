/*
 * Runs a table file through Config::Load and turns each failure into a message that points at the
 * input rows behind it. RegistryErrors gathers a false return, a thrown exception and the
 * console's error lines, in that order. The last two pass through Traced, which picks an
 * explanation by the wording of the message. The explainers then search the input rows again,
 * since the message gives keys and levels but no row numbers.
 */
#include "registry_check.h"

#include <exception>
#include <regex>

#include "platform/engine/console.h"
#include "table/config.h"

namespace {

const TableInput* InputOf(const std::vector<TableInput>& inputs, const std::string& table) {
  for (const TableInput& input : inputs) {
    if (input.table == table) return &input;
  }
  return nullptr;
}

// The first input whose table the message names ("table Tower ...", "Tower ..."), or none.
const TableInput* InputNamedIn(const std::vector<TableInput>& inputs, const std::string& message) {
  // Starting from npos lets any match win at first; the strict comparison below then keeps the
  // earlier input on a tie. The word boundaries stop Tower from matching inside TowerUpgrade.
  const TableInput* best = nullptr;
  std::size_t at = std::string::npos;
  for (const TableInput& input : inputs) {
    const std::regex word("\\b" + input.table + "\\b");
    std::smatch match;
    if (std::regex_search(message, match, word) && static_cast<std::size_t>(match.position(0)) < at) {
      at = static_cast<std::size_t>(match.position(0));
      best = &input;
    }
  }
  return best;
}

// "table T holds K V more than once": the rows that lack the key column (they all read as the
// default key), or else the rows that give the same key.
std::string ExplainDuplicate(const TableInput& input, const std::string& column, const std::string& key) {
  std::string missing, same;
  for (std::size_t i = 0; i < input.rows.size(); ++i) {
    const TableJson& row = input.rows[i];
    const std::string number = std::to_string(i + 1);
    // Row numbers are one-based. A single row without the column is enough to make the
    // missing-column message win over the repeated-key one.
    if (!row.is_object() || !row.contains(column)) {
      missing += (missing.empty() ? "" : ", ") + number;
    } else if (row[column].dump() == key || (row[column].is_string() && row[column].get<std::string>() == key)) {
      same += (same.empty() ? "" : ", ") + number;
    }
  }
  if (!missing.empty()) return input.file + ": row " + missing + ": the key column " + column + " is missing";
  return input.file + ": rows " + same + ": column " + column + " gives the key " + key + " more than once";
}

// "rawValue:T ... level:L MLevel:M": the attack text in column MLevelM of the TowerUpgrade row
// whose Level is L.
std::string ExplainAttackText(const TableInput& input, const std::string& text, const std::string& level,
                              const std::string& column) {
  for (std::size_t i = 0; i < input.rows.size(); ++i) {
    const TableJson& row = input.rows[i];
    // A row without a Level column counts as level 0.
    const bool match = row.is_object() && (row.contains("Level") ? row["Level"].dump() == level : level == "0");
    if (match) {
      return input.file + ": row " + std::to_string(i + 1) + ": column MLevel" + column + ": the attack text \"" + text +
             "\" is not a number";
    }
  }
  return input.file + ": Level " + level + ": column MLevel" + column + ": the attack text \"" + text + "\" is not a number";
}

std::string Traced(const std::vector<TableInput>& inputs, const std::string& message) {
  static const std::regex duplicate("table (\\w+) holds (\\w+) (.+) more than once");
  // For "rawValue:1x2 at level:3 MLevel:2" the groups are 1x2, 3 and 2, which leads to column
  // MLevel2 of the row with Level 3.
  static const std::regex attack("rawValue:(\\S*) .*level:(\\d+) MLevel:(\\d+)");
  std::smatch match;
  if (std::regex_search(message, match, attack)) {
    if (const TableInput* input = InputOf(inputs, "TowerUpgrade")) {
      return ExplainAttackText(*input, match[1].str(), match[2].str(), match[3].str());
    }
  }
  if (std::regex_search(message, match, duplicate)) {
    if (const TableInput* input = InputOf(inputs, match[1].str())) return ExplainDuplicate(*input, match[2].str(), match[3].str());
  }
  // Also reached when a pattern matched but its table is not among the inputs.
  const TableInput* input = InputNamedIn(inputs, message);
  return input ? input->file + ": " + message : message;
}

}  // namespace

std::vector<std::string> RegistryErrors(const core::Bytes& file, const std::vector<TableInput>& inputs) {
  std::vector<std::string> errors;
  // Declared before the load and outside the try, so the captured lines can still be read after an
  // exception.
  const engine::ConsoleCapture console(/*quiet=*/true);
  try {
    if (!Config::Load(file)) errors.push_back("the registry loads nothing from the file");
  } catch (const std::exception& e) {
    errors.push_back(Traced(inputs, e.what()));
  }
  for (const engine::ConsoleLine& line : console.Lines()) {
    if (line.type == engine::ConsoleType::Error) errors.push_back(Traced(inputs, line.text));
  }
  return errors;
}
