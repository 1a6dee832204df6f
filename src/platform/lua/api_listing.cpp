/*
 * Prints the script-visible types of the global registry to a stream, as an indented text listing
 * or as Lua stubs for editors. Both writers begin with the same name-sorted list of types and a
 * translator from C++ names to script names, then walk each type's bases, values, constructors and
 * members. The listing prints the signature texts stored with the overloads, while the stubs are
 * rebuilt from the separate parameter and result types. Type names reach the stubs through two
 * steps, script names first and the annotation dialect second.
 */
#include "platform/lua/api_listing.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "platform/lua/bindings.h"
#include "platform/lua/type_binding.h"

namespace engine::lua {

namespace {

// Registers the core bindings before reading the registry, so the result does not depend on a VM
// having been created earlier in the process.
std::vector<const TypeBinding*> ExposedTypes() {
  UseCoreBindings();
  std::vector<const TypeBinding*> types;
  for (const TypeBinding* type : Registry::Global().Types()) {
    if (type->Registered()) types.push_back(type);
  }
  // Besides giving stable output, name order puts an outer type before anything nested in it ("A"
  // before "A.B"), so in the stubs the outer table is assigned before the inner one.
  std::sort(types.begin(), types.end(), [](const TypeBinding* a, const TypeBinding* b) { return a->name < b->name; });
  return types;
}

// Type texts are captured when a member is registered, and a type registered later is then
// still known by its C++ name ("engine::Vector3"); this maps those names to the script names.
class ScriptNames {
 public:
  // Entries without a C++ type have no name to translate and stay out of the map.
  explicit ScriptNames(const std::vector<const TypeBinding*>& types) {
    for (const TypeBinding* type : types) {
      if (type->cppType != nullptr) byCppName_[DemangledName(*type->cppType)] = type->name;
    }
  }

  // `text` with every C++ type name in it replaced by its script name.
  std::string operator()(const std::string& text) const {
    std::string result;
    std::size_t i = 0;
    // Replaces whole tokens only, so a type name inside a longer name is left alone. In
    // "(engine::Vector3, float)" the punctuation is copied, "engine::Vector3" is looked up and
    // replaced, and "float" is not in the map and stays.
    while (i < text.size()) {
      if (!IsNameChar(text[i])) {
        result += text[i++];
        continue;
      }
      std::size_t end = i;
      while (end < text.size() && IsNameChar(text[end])) ++end;
      const std::string token = text.substr(i, end - i);
      const auto found = byCppName_.find(token);
      result += found != byCppName_.end() ? found->second : token;
      i = end;
    }
    return result;
  }

 private:
  // The colon counts as a name character so that "engine::Vector3" is one token. The cast is
  // needed because std::isalnum is undefined for negative char values.
  static bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == ':'; }

  std::map<std::string, std::string> byCppName_;
};

const char* KindName(TypeKind kind) {
  switch (kind) {
    case TypeKind::Class:
      return "class";
    case TypeKind::Value:
      return "value";
    case TypeKind::Enum:
      return "enum";
    case TypeKind::Namespace:
      return "namespace";
  }
  // Reached only when `kind` holds none of the four values handled above.
  return "?";
}

// Returns " : A, B" with its leading separator, or an empty string without bases, so the caller
// can append it directly to the type name.
std::string Bases(const TypeBinding& type) {
  std::string text;
  for (const BaseLink& base : type.bases) text += (text.empty() ? " : " : ", ") + base.type->DisplayName();
  return text;
}

// A listing type name in the annotation dialect.
std::string AnnotationType(const std::string& name) {
  // Suffixes are peeled off before the plain names are tested, since "int32[]" would otherwise
  // match the "int" prefix and lose its array part. For example, "int32[]?" drops the "?", then
  // the "[]", maps "int32" to "integer" and returns "integer[]|nil".
  if (name.empty()) return "nil";
  if (name.back() == '?') return AnnotationType(name.substr(0, name.size() - 1)) + "|nil";
  // The size test keeps a bare "[]" from recursing with an empty name, which would give "nil[]".
  if (name.size() > 2 && name.ends_with("[]")) return AnnotationType(name.substr(0, name.size() - 2)) + "[]";
  if (name.starts_with("int") || name.starts_with("uint")) return "integer";
  if (name == "float" || name == "double") return "number";
  if (name == "bytes") return "string";
  if (name == "...") return "any";
  if (name == "type") return "string|table";  // a component type: its script name or class table
  // Text that still holds template or function syntax cannot serve as a class name, so it becomes
  // plain userdata.
  if (name.find_first_of("<(") != std::string::npos) return "userdata";
  return name;
}

std::string Joined(const std::vector<std::string>& items, const std::string& separator) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) text += (i > 0 ? separator : "") + items[i];
  return text;
}

// The registration DSL binds callables by type only and records no parameter names:
// p1, p2, ... (and "..." for the rest).
std::string ParameterName(const std::vector<std::string>& types, std::size_t index) {
  // `index` counts from zero, the names from one. "..." must keep its spelling because it is Lua's
  // own vararg syntax.
  return types[index] == "..." ? "..." : "p" + std::to_string(index + 1);
}

}  // namespace

void WriteApiListing(std::ostream& out) {
  const std::vector<const TypeBinding*> types = ExposedTypes();
  const ScriptNames scriptName(types);
  for (const TypeBinding* type : types) {
    out << KindName(type->kind) << ' ' << type->name << Bases(*type) << '\n';
    for (const auto& [name, value] : type->enumValues) out << "  " << name << " = " << value << '\n';
    if (type->constructor != nullptr) {
      // The signature was stored as text and may still hold C++ type names, hence the translation
      // on output.
      for (const auto& overload : type->constructor->overloads) out << "  constructor" << scriptName(overload->signature) << '\n';
    }
    for (const auto& member : type->members) {
      const std::string prefix = std::string("  ") + (member->isStatic ? "static " : "");
      switch (member->kind) {
        case MemberKind::Method:
          for (const auto& overload : member->overloads) out << prefix << "method " << member->name << scriptName(overload->signature) << '\n';
          break;
        case MemberKind::Event:
          out << prefix << "event " << member->name << ": " << scriptName(member->typeName) << '\n';
          break;
        // Every kind other than Method and Event lands here, and whatever is not a Field is
        // labelled a property.
        default:
          out << prefix << (member->kind == MemberKind::Field ? "field " : "property ") << member->name << ": "
              << scriptName(member->typeName) << (member->ReadOnly() ? " (read-only)" : "") << '\n';
      }
    }
    for (const auto& method : type->metamethods) out << "  operator " << method->name << '\n';
  }
}

void WriteLuaAnnotations(std::ostream& out) {
  out << "---@meta\n-- Generated by `ravelmoor api --lua-annotations`: the native types scripts can use.\n\n";
  const std::vector<const TypeBinding*> types = ExposedTypes();
  const ScriptNames scriptName(types);
  // AnnotationType passes names it does not know through unchanged, so C++ names have to be
  // replaced first: "engine::Vector3?" becomes "Vector3?" and then "Vector3|nil".
  const auto annotation = [&](const std::string& name) { return AnnotationType(scriptName(name)); };
  std::vector<std::string> declared;
  // Tables on the way to a name that is no type of its own ("Halvern" for "Halvern.Log").
  const auto declarePath = [&](const std::string& name) {
    // Visits each proper prefix from the outside in: "A.B.C" gives "A" and then "A.B", but not the
    // full name, which the caller declares itself.
    for (std::size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1)) {
      const std::string prefix = name.substr(0, dot);
      if (std::find(declared.begin(), declared.end(), prefix) != declared.end()) continue;
      // A prefix that is a type gets its table from its own block, so it is only recorded here; a
      // second assignment would replace that table.
      const bool isType = std::any_of(types.begin(), types.end(), [&](const TypeBinding* t) { return t->name == prefix; });
      if (!isType) out << prefix << " = {}\n\n";
      declared.push_back(prefix);
    }
  };
  for (const TypeBinding* type : types) {
    declarePath(type->name);
    declared.push_back(type->name);
    if (type->kind == TypeKind::Enum) {
      out << "---@enum " << type->name << '\n' << type->name << " = {\n";
      for (const auto& [name, value] : type->enumValues) out << "  " << name << " = " << value << ",\n";
      out << "}\n\n";
      // An enum is complete with its value table; the class, constructor and method output below
      // does not apply to it.
      continue;
    }
    out << "---@class " << type->name;
    std::vector<std::string> bases;
    for (const BaseLink& base : type->bases) bases.push_back(base.type->DisplayName());
    if (!bases.empty()) out << " : " << Joined(bases, ", ");
    out << '\n';
    for (const auto& member : type->members) {
      // Fields, properties and events must be written in the comment block attached to the class
      // table. Methods follow later as functions.
      if (member->kind != MemberKind::Method) out << "---@field " << member->name << ' ' << annotation(member->typeName) << '\n';
    }
    if (type->constructor != nullptr) {
      // A constructor is called through the type's own name, so each overload is described as a
      // function that returns the type.
      for (const auto& overload : type->constructor->overloads) {
        std::vector<std::string> params;
        for (std::size_t i = 0; i < overload->parameterTypes.size(); ++i) {
          params.push_back(ParameterName(overload->parameterTypes, i) + ": " + annotation(overload->parameterTypes[i]));
        }
        out << "---@overload fun(" << Joined(params, ", ") << "): " << type->name << '\n';
      }
    }
    // Ends the annotation block and creates the table that the function definitions below index.
    out << type->name << " = {}\n\n";
    for (const auto& member : type->members) {
      if (member->kind != MemberKind::Method) continue;
      // Each overload gets its own stub, so an overloaded method appears several times under one
      // name. The names collected here serve both the parameter annotations and the argument list,
      // which have to agree.
      for (const auto& overload : member->overloads) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < overload->parameterTypes.size(); ++i) {
          names.push_back(ParameterName(overload->parameterTypes, i));
          out << "---@param " << names.back() << ' ' << annotation(overload->parameterTypes[i]) << '\n';
        }
        for (const auto& result : overload->resultTypes) out << "---@return " << annotation(result) << '\n';
        // The colon form declares the implicit self of an instance method; a static method takes
        // none.
        out << "function " << type->name << (member->isStatic ? "." : ":") << member->name << '(' << Joined(names, ", ") << ") end\n\n";
      }
    }
  }
}

}  // namespace engine::lua
