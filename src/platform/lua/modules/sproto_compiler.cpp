/*
 * Turns sproto schema text into its binary form in three stages: Tokenize splits the text, Parser
 * collects flat lists of types and protocols whose type names are still unresolved, and
 * CompileSprotoSchema sorts, checks and serialises them. The output refers to a type by its
 * position in the name-sorted list, so the sort has to come before any reference is written. Names
 * are looked up only after parsing has finished, which lets a field use a type declared further
 * down. Schema errors leave through Fail, which throws with a line number.
 */
#include "platform/lua/modules/sproto_compiler.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "core/errors.h"
#include "platform/lua/modules/sproto_writer.h"

namespace engine::lua {

namespace {

// The line travels with the text because errors are also found long after tokenizing, during
// parsing and compiling.
struct Token {
  std::string text;
  int line = 0;
};

// A field as written: typeName and key stay plain text until CompileSprotoSchema resolves them to
// a type index and a tag.
struct TextField {
  std::string name;
  int tag = 0;
  bool array = false;
  std::string typeName;
  std::optional<std::string> key;
  int line = 0;
};

struct TextType {
  std::string name;  // full, dotted
  std::vector<TextField> fields;
};

// An empty request or response means the protocol has none, whether the part was left out or given
// as nil.
struct TextProtocol {
  std::string name;
  int tag = 0;
  std::string request;
  std::string response;
  int line = 0;
};

// Types nested deeper than this are refused: the parser recurses once per level, and decode and
// encode refuse structs nested deeper than the same figure anyway.
constexpr int kMaxTypeDepth = 64;

[[noreturn]] void Fail(int line, const std::string& message) {
  throw core::FormatError("sproto schema line " + std::to_string(line) + ": " + message);
}

// Names, numbers and dotted paths come out as one kind of token, since digits and '.' count as
// name characters. "phone 1 : *Person.PhoneNumber" gives phone, 1, :, * and Person.PhoneNumber; a
// mixed token such as 12ab is refused later, by Name or Number.
std::vector<Token> Tokenize(std::string_view text) {
  std::vector<Token> tokens;
  int line = 1;
  std::size_t i = 0;
  // The cast to unsigned char is required: isalnum is undefined for negative values, which bytes
  // above 127 have where char is signed.
  const auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; };
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '{' || c == '}' || c == ':' || c == '*' || c == '(' || c == ')') {
      tokens.push_back({std::string(1, c), line});
      ++i;
    } else if (isName(c)) {
      const std::size_t start = i;
      while (i < text.size() && isName(text[i])) ++i;
      tokens.push_back({std::string(text.substr(start, i - start)), line});
    } else {
      Fail(line, std::string("unexpected character '") + c + "'");
    }
  }
  return tokens;
}

// Stricter than the tokenizer's name characters: no dots and no leading digit. Declared names
// therefore hold no dot of their own, and the dots in a full type name only separate nesting
// levels.
bool IsIdentifier(const std::string& text) {
  return !text.empty() && (std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_') &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Recursive descent over the token list. Nested types and inline protocol bodies all land in the
// one flat `types` list under their full names.
class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  void ParseSchema() {
    while (!AtEnd()) {
      // A lone "." is too short to be a type head, so it goes to ParseProtocol, where Name refuses
      // it.
      if (Peek().text.size() > 1 && Peek().text[0] == '.') {
        ParseType("", 1);
      } else {
        ParseProtocol();
      }
    }
  }

  std::vector<TextType> types;
  std::vector<TextProtocol> protocols;

 private:
  bool AtEnd() const { return position_ >= tokens_.size(); }
  const Token& Peek() const {
    // Running out of tokens is an error here, so the loops that wait for a closing brace end with
    // a throw on a truncated schema.
    if (AtEnd()) Fail(tokens_.empty() ? 1 : tokens_.back().line, "unexpected end of the schema");
    return tokens_[position_];
  }
  Token Take() {
    Token token = Peek();
    ++position_;
    return token;
  }
  void Expect(const std::string& text) {
    const Token token = Take();
    if (token.text != text) Fail(token.line, "expected '" + text + "', found '" + token.text + "'");
  }
  std::string Name() {
    const Token token = Take();
    if (!IsIdentifier(token.text)) Fail(token.line, "expected a name, found '" + token.text + "'");
    return token.text;
  }
  int Number() {
    const Token token = Take();
    // The length check comes before stoi, which would throw std::out_of_range on a very long digit
    // string. Leading zeros are accepted within five digits: 007 is tag 7.
    if (token.text.empty() || !std::all_of(token.text.begin(), token.text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
        token.text.size() > 5 || std::stoi(token.text) > kSprotoMaxTag) {
      Fail(token.line, "expected a tag from 0 to " + std::to_string(kSprotoMaxTag) + ", found '" + token.text + "'");
    }
    return std::stoi(token.text);
  }

  // ".Name { ... }" inside `scope` (a full type name, or empty at the top).
  // `depth` counts the enclosing bodies, this one included.
  void ParseType(const std::string& scope, int depth) {
    const Token head = Take();
    const std::string local = head.text.substr(1);
    if (!IsIdentifier(local)) Fail(head.line, "bad type name '" + head.text + "'");
    ParseBody(scope.empty() ? local : scope + "." + local, head.line, depth);
  }

  void ParseBody(const std::string& fullName, int line, int depth) {
    if (depth > kMaxTypeDepth) Fail(line, "types nested deeper than " + std::to_string(kMaxTypeDepth) + " levels");
    // The set covers declared types and inline protocol bodies alike, so a type `response` nested
    // in `.login` clashes with the inline response of a protocol `login`.
    if (!defined_.insert(fullName).second) Fail(line, "type " + fullName + " is defined twice");
    // Nested types are pushed onto the same vector while this body is still being read, which can
    // reallocate it. The index stays valid where a reference to the new entry would not.
    const std::size_t index = types.size();
    types.push_back({fullName, {}});
    Expect("{");
    while (Peek().text != "}") {
      if (Peek().text.size() > 1 && Peek().text[0] == '.') {
        ParseType(fullName, depth + 1);
        continue;
      }
      TextField field;
      field.line = Peek().line;
      field.name = Name();
      field.tag = Number();
      Expect(":");
      if (Peek().text == "*") {
        Take();
        field.array = true;
      }
      // Taken without a check; a name that matches no type is reported when the compiler resolves
      // it.
      field.typeName = Take().text;
      if (!AtEnd() && Peek().text == "(") {
        Take();
        if (!field.array) Fail(field.line, "only arrays can have a key");
        field.key = Name();
        Expect(")");
      }
      types[index].fields.push_back(field);
    }
    Expect("}");
  }

  void ParseProtocol() {
    TextProtocol protocol;
    protocol.line = Peek().line;
    protocol.name = Name();
    protocol.tag = Number();
    Expect("{");
    while (Peek().text != "}") {
      const Token part = Take();
      if (part.text != "request" && part.text != "response") Fail(part.line, "expected request or response, found '" + part.text + "'");
      // Refers to a string of the local `protocol`, not into `types`, so it stays valid while
      // ParseBody grows that vector.
      std::string& target = part.text == "request" ? protocol.request : protocol.response;
      if (Peek().text == "{") {
        // An inline body becomes an ordinary type with a dotted name, such as login.response, at
        // nesting depth 1.
        target = protocol.name + "." + part.text;
        ParseBody(target, part.line, 1);
      } else if (Peek().text == "nil") {
        Take();
      } else {
        target = Take().text;
      }
    }
    Expect("}");
    protocols.push_back(protocol);
  }

  std::vector<Token> tokens_;
  std::size_t position_ = 0;
  std::set<std::string> defined_;
};

// Type codes of the binary schema. string and binary share code 2; a separate flag on the field
// tells them apart.
const std::map<std::string, int> kBuiltins = {{"integer", 0}, {"boolean", 1}, {"string", 2}, {"binary", 2}};

// The full name that `name` refers to from inside `scope`: innermost enclosing type first.
std::optional<std::string> Resolve(const std::set<std::string>& names, std::string scope, const std::string& name) {
  // Drops one trailing component of the scope per round. From scope A.B, the name C is tried as
  // A.B.C, then A.C, then C.
  while (true) {
    const std::string candidate = scope.empty() ? name : scope + "." + name;
    if (names.count(candidate) != 0) return candidate;
    if (scope.empty()) return std::nullopt;
    const auto dot = scope.rfind('.');
    scope = dot == std::string::npos ? std::string() : scope.substr(0, dot);
  }
}

}  // namespace

// For the example in the header the sorted types are AddressBook 0, Person 1, Person.PhoneNumber 2
// and login.response 3. The field `person` is then written as name, type index 1, tag 0, array
// flag and key tag 0, the tag of Person.name.
std::string CompileSprotoSchema(std::string_view text) {
  Parser parser(Tokenize(text));
  parser.ParseSchema();
  std::vector<TextType>& types = parser.types;
  // Fixes the indexes used by fields and protocols. The type messages are later written in this
  // same order, so the vector must not be reordered after this point.
  std::sort(types.begin(), types.end(), [](const TextType& a, const TextType& b) { return a.name < b.name; });
  std::set<std::string> names;
  std::map<std::string, int> indexOf;
  for (std::size_t i = 0; i < types.size(); ++i) {
    names.insert(types[i].name);
    indexOf[types[i].name] = static_cast<int>(i);
  }

  std::vector<std::string> typeMessages;
  for (TextType& type : types) {
    // Sorting puts equal tags next to each other, so comparing with the previous field is enough
    // to find a duplicate.
    std::sort(type.fields.begin(), type.fields.end(), [](const TextField& a, const TextField& b) { return a.tag < b.tag; });
    std::vector<std::string> fieldMessages;
    std::set<std::string> fieldNames;
    for (std::size_t i = 0; i < type.fields.size(); ++i) {
      const TextField& field = type.fields[i];
      if (i > 0 && type.fields[i - 1].tag == field.tag) Fail(field.line, "tag " + std::to_string(field.tag) + " is used twice in " + type.name);
      if (!fieldNames.insert(field.name).second) Fail(field.line, "field " + field.name + " is defined twice in " + type.name);
      SprotoWriter writer;
      writer.Bytes(0, field.name);
      std::optional<int> keyTag;
      // Built-ins are matched before declared types, so a declared type called `string` is not
      // reached by that bare name from a field.
      const auto builtin = kBuiltins.find(field.typeName);
      if (builtin != kBuiltins.end()) {
        if (field.key.has_value()) Fail(field.line, "a map needs an array of a struct type");
        writer.Integer(1, builtin->second);
        // Field 2 has two meanings: beside a type code in field 1 it marks binary data, and
        // without field 1 it is the index of a struct type.
        if (field.typeName == "binary") writer.Integer(2, 1);
      } else {
        const auto resolved = Resolve(names, type.name, field.typeName);
        if (!resolved.has_value()) Fail(field.line, "unknown type " + field.typeName);
        writer.Integer(2, indexOf[*resolved]);
        if (field.key.has_value()) {
          const TextType& element = types[static_cast<std::size_t>(indexOf[*resolved])];
          for (const TextField& candidate : element.fields) {
            // The key has to be a single value of a built-in type, because the decoder uses it as
            // the Lua table key. An array or struct field of that name does not count.
            if (candidate.name == *field.key && !candidate.array && kBuiltins.count(candidate.typeName) != 0) {
              keyTag = candidate.tag;
            }
          }
          if (!keyTag.has_value()) Fail(field.line, "map key " + *field.key + " is not a plain field of " + element.name);
        }
      }
      writer.Integer(3, field.tag);
      if (field.array) writer.Boolean(4, true);
      if (keyTag.has_value()) writer.Integer(5, *keyTag);
      fieldMessages.push_back(writer.Finish());
    }
    SprotoWriter writer;
    writer.Bytes(0, type.name);
    if (!fieldMessages.empty()) writer.BytesArray(1, fieldMessages);
    typeMessages.push_back(writer.Finish());
  }

  std::vector<TextProtocol>& protocols = parser.protocols;
  std::sort(protocols.begin(), protocols.end(), [](const TextProtocol& a, const TextProtocol& b) { return a.tag < b.tag; });
  std::vector<std::string> protocolMessages;
  std::set<std::string> protocolNames;
  for (std::size_t i = 0; i < protocols.size(); ++i) {
    const TextProtocol& protocol = protocols[i];
    if (i > 0 && protocols[i - 1].tag == protocol.tag) Fail(protocol.line, "protocol tag " + std::to_string(protocol.tag) + " is used twice");
    if (!protocolNames.insert(protocol.name).second) Fail(protocol.line, "protocol " + protocol.name + " is defined twice");
    SprotoWriter writer;
    writer.Bytes(0, protocol.name);
    writer.Integer(1, protocol.tag);
    // Protocol names resolve from the top scope and without the built-ins, so `request string`
    // fails unless a type of that name is declared.
    for (const auto& [tag, name] : {std::pair{2, protocol.request}, std::pair{3, protocol.response}}) {
      if (name.empty()) continue;
      const auto resolved = Resolve(names, "", name);
      if (!resolved.has_value()) Fail(protocol.line, "unknown type " + name);
      writer.Integer(tag, indexOf[*resolved]);
    }
    protocolMessages.push_back(writer.Finish());
  }

  SprotoWriter group;
  group.BytesArray(0, typeMessages);
  // The protocol list is left out when there are none, while the type list is written even if
  // empty.
  if (!protocolMessages.empty()) group.BytesArray(1, protocolMessages);
  return group.Finish();
}

}  // namespace engine::lua
