// `ravelmoor api` over the client's whole script interface: every type the listing and the
// annotation stubs mention is one they define, under its script name.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell_command.h"

namespace {

using Outcome = testsupport::CommandOutcome;

// Standard error is discarded so that the output holds only what the command prints as its result;
// a diagnostic line can then never be scanned as an annotation. The arguments are pasted into a
// shell command unquoted.
Outcome RunApi(const std::string& args) {
  const std::string command = std::string(RM_BINARY_DIR) + "/bin/ravelmoor api " + args + " 2>/dev/null";
  return testsupport::RunShellCommand(command);
}

// These names need no declaration in the annotations. The match is exact, so a type has to be
// split from its alternatives and array brackets first, as CollectTypes does.
bool IsBuiltIn(const std::string& name) {
  static const std::set<std::string> builtIns = {"integer", "number", "string", "boolean", "table",
                                                 "function", "nil", "any", "userdata"};
  return builtIns.contains(name);
}

// Strips spaces only, not tabs. Text made of nothing but spaces returns early, because there is no
// first character to count from.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The type names in one annotation type expression ("A|nil", "B[]", "fun(p1: A): B").
void CollectTypes(const std::string& expression, std::vector<std::string>& into) {
  std::string text = expression;
  // Function types are taken apart before the split at '|', since their parameters may hold
  // alternatives of their own. "fun(p1: A, p2: C): A" adds A and C from the parameters, then A
  // from the result.
  if (text.starts_with("fun(")) {
    const std::size_t close = text.find(')');
    std::stringstream params(text.substr(4, close - 4));
    for (std::string param; std::getline(params, param, ',');) {
      const std::size_t colon = param.find(':');
      if (colon != std::string::npos) CollectTypes(Trimmed(param.substr(colon + 1)), into);
    }
    // The search starts at the closing parenthesis so that a colon between a parameter and its
    // type is not taken for the one before the result. Without a result, nothing more is added.
    const std::size_t result = text.find(':', close);
    if (result != std::string::npos) CollectTypes(Trimmed(text.substr(result + 1)), into);
    return;
  }
  // "B[]|nil" adds B and nil: each alternative is trimmed, then loses its brackets in a loop, so
  // an array of arrays is also reduced to its element type.
  std::stringstream alternatives(text);
  for (std::string name; std::getline(alternatives, name, '|');) {
    name = Trimmed(name);
    while (name.ends_with("[]")) name.resize(name.size() - 2);
    into.push_back(name);
  }
}

// Types each annotation line refers to, and the types the file declares.
struct AnnotationTypes {
  std::set<std::string> defined;
  std::vector<std::pair<std::string, std::string>> references;  // type, line it is on
};

// Declarations and references are gathered in one pass but not compared here, so a type may be
// used on a line before the one that declares it. Lines with other tags add nothing.
AnnotationTypes Scan(const std::string& annotations) {
  AnnotationTypes scan;
  std::stringstream lines(annotations);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> types;
    const auto rest = [&](const std::string& tag) { return line.substr(tag.size()); };
    if (line.starts_with("---@class ")) {
      const std::string declaration = rest("---@class ");
      const std::size_t colon = declaration.find(" : ");
      // Without " : " the position is npos and substr takes the whole declaration as the name. "X
      // : Y, Z" defines X and refers to Y and Z.
      scan.defined.insert(declaration.substr(0, colon));
      if (colon != std::string::npos) {
        std::stringstream bases(declaration.substr(colon + 3));
        for (std::string base; std::getline(bases, base, ',');) types.push_back(Trimmed(base));
      }
    } else if (line.starts_with("---@enum ")) {
      scan.defined.insert(rest("---@enum "));
    } else if (line.starts_with("---@field ") || line.starts_with("---@param ")) {
      // One tag serves both branches because "---@field " and "---@param " are both ten characters
      // long and only the length is used.
      const std::string nameAndType = rest("---@field ");
      // Everything after the first space is the type, so "x B|nil" gives "B|nil". With no space,
      // npos + 1 wraps round to 0 and the whole text is read as the type.
      CollectTypes(nameAndType.substr(nameAndType.find(' ') + 1), types);
    } else if (line.starts_with("---@return ")) {
      CollectTypes(rest("---@return "), types);
    } else if (line.starts_with("---@overload ")) {
      CollectTypes(rest("---@overload "), types);
    }
    for (const std::string& type : types) scan.references.emplace_back(type, line);
  }
  return scan;
}

TEST(ApiAnnotationsTest, EveryReferencedTypeIsDefinedInTheAnnotations) {
  const Outcome outcome = RunApi("--lua-annotations");
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  const AnnotationTypes scan = Scan(outcome.output);
  ASSERT_TRUE(scan.defined.contains("Engine.SceneObject")) << "the engine's scene objects are not annotated";
  // An empty or nearly empty scan would pass the loop below without checking anything, so a
  // minimum number of references is required first.
  ASSERT_GT(scan.references.size(), 100U) << outcome.output;
  for (const auto& [type, line] : scan.references) {
    EXPECT_TRUE(IsBuiltIn(type) || scan.defined.contains(type)) << "'" << type << "' is not defined: " << line;
  }
}

// Runs the check on a small sample with known gaps, so that the test above cannot pass merely
// because the scan overlooks bad names. A is declared and nil is built in; engine::Vector3 loses
// its brackets but keeps its "::", so it matches no declared name.
TEST(ApiAnnotationsTest, TheCheckRefusesAnUndefinedOrNativeName) {
  const std::string annotations =
      "---@class A\n---@field x B|nil\n---@param p1 engine::Vector3[]\n---@overload fun(p1: A, p2: C): A\n";
  const AnnotationTypes scan = Scan(annotations);
  std::set<std::string> undefined;
  for (const auto& [type, line] : scan.references) {
    if (!IsBuiltIn(type) && !scan.defined.contains(type)) undefined.insert(type);
  }
  EXPECT_EQ(undefined, (std::set<std::string>{"B", "engine::Vector3", "C"}));
}

TEST(ApiAnnotationsTest, TheListingUsesScriptNames) {
  const Outcome outcome = RunApi("");
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  // A C++ name ("engine::Vector3", "Halvern::Event::Type") left in a member's type.
  const std::size_t native = outcome.output.find("::");
  // The message is built only on failure, when native is a real position: it steps back to the
  // start of that line and prints up to 200 characters from there.
  EXPECT_EQ(native, std::string::npos) << outcome.output.substr(outcome.output.rfind('\n', native) + 1, 200);
}

}  // namespace
