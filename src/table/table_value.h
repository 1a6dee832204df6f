// How one value of a column's C++ type travels: its wire type, how it is read from and written
// to a table file, how it is shown in and taken from JSON, and when two values are the same.
// Supported: the four integer types, float, bool, std::string, table enums (see table_enum.h)
// and nested records (types with a static Schema()).
#pragma once

#include <bit>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "table/table_enum.h"
#include "table/table_format_error.h"
#include "table/table_json.h"
#include "table/table_reader.h"
#include "table/table_wire_type.h"
#include "table/table_writer.h"

// A declaration is enough for the TableRecord test below. The full template is needed only where
// TableValue of a record type is instantiated.
template <typename R>
class TableSchema;

// Has no general definition, so a column of an unsupported type, such as double, fails to compile.
template <typename T>
struct TableValue;

namespace table_value_detail {

// Keeps error messages short: a dump of 40 bytes is shown whole, while one of 41 is cut to its
// first 37 and three dots.
inline std::string Shown(const TableJson& json) {
  std::string text = json.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
  return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

// Gives text such as: expected an integer, got "x". It does not know the column;
// TableSchema::FromJson catches the error and puts the column's name in front.
[[noreturn]] inline void Expected(std::string_view what, const TableJson& json) {
  throw TableFormatError("expected " + std::string(what) + ", got " + Shown(json));
}

}  // namespace table_value_detail

// Matches these types exactly, without conversions, so bool and enums do not land here and each
// type finds a single specialization.
template <typename T>
concept TableInteger = std::same_as<T, std::int32_t> || std::same_as<T, std::int64_t> ||
                       std::same_as<T, std::uint32_t> || std::same_as<T, std::uint64_t>;

// An enum without a kNames list in its traits fails this test and so cannot be a column.
template <typename T>
concept TableEnumType = std::is_enum_v<T> && requires { TableEnumTraits<T>::kNames; };

// The return type must be the type's own schema. A record that merely inherits Schema() from a
// base record fails, because that returns the base's schema.
template <typename T>
concept TableRecord = std::is_class_v<T> && requires {
  { T::Schema() } -> std::same_as<const TableSchema<T>&>;
};

template <TableInteger T>
struct TableValue<T> {
  // The wire type is part of the field's tag. Changing a member from int32 to int64 therefore
  // makes its fields in existing files unknown tags to the new schema.
  static constexpr TableWireType kWire = std::same_as<T, std::int32_t>   ? TableWireType::Int32
                                         : std::same_as<T, std::int64_t> ? TableWireType::Int64
                                         : std::same_as<T, std::uint32_t> ? TableWireType::UInt32
                                                                          : TableWireType::UInt64;
  static constexpr std::string_view kTypeName = std::same_as<T, std::int32_t>   ? "int32"
                                                : std::same_as<T, std::int64_t> ? "int64"
                                                : std::same_as<T, std::uint32_t> ? "uint32"
                                                                                 : "uint64";

  // One branch is compiled for a given T, so each instantiation ends in a return.
  static T Read(TableReader& reader) {
    if constexpr (std::same_as<T, std::int32_t>) return reader.ReadInt32();
    if constexpr (std::same_as<T, std::int64_t>) return reader.ReadInt64();
    if constexpr (std::same_as<T, std::uint32_t>) return reader.ReadUInt32();
    if constexpr (std::same_as<T, std::uint64_t>) return reader.ReadUInt64();
  }
  static void Write(TableWriter& writer, T value) {
    if constexpr (std::same_as<T, std::int32_t>) writer.WriteInt32(value);
    if constexpr (std::same_as<T, std::int64_t>) writer.WriteInt64(value);
    if constexpr (std::same_as<T, std::uint32_t>) writer.WriteUInt32(value);
    if constexpr (std::same_as<T, std::uint64_t>) writer.WriteUInt64(value);
  }
  static TableJson ToJson(T value) { return value; }
  // The parser stores non-negative integers as unsigned and negative ones as signed, hence two
  // range checks. Numbers written with a fraction or exponent, such as 1.0, are floats to the
  // library and are refused even when whole.
  static T FromJson(const TableJson& json) {
    if (json.is_number_unsigned()) {
      const auto value = json.get<std::uint64_t>();
      // Compares as 64-bit unsigned, before any narrowing. For int32, 2147483647 passes and
      // 2147483648 goes on to the range error.
      if (value <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(value);
    } else if (json.is_number_integer()) {
      const auto value = json.get<std::int64_t>();
      // in_range compares by mathematical value. For uint32, -1 is rejected here, where a plain
      // cast would turn it into 4294967295.
      if (std::in_range<T>(value)) return static_cast<T>(value);
    } else {
      table_value_detail::Expected("an integer", json);
    }
    throw TableFormatError(table_value_detail::Shown(json) + " is out of range for " + std::string(kTypeName));
  }
  static bool Same(T a, T b) { return a == b; }
};

// Floats are compared bit for bit, so -0 and NaN payloads survive a round trip. JSON shows the
// shortest decimal that reads back to the same float, and "NaN", "Infinity", "-Infinity" as
// strings since JSON has no such numbers.
template <>
struct TableValue<float> {
  static constexpr TableWireType kWire = TableWireType::Float;
  static constexpr std::string_view kTypeName = "float";

  static float Read(TableReader& reader) { return reader.ReadFloat(); }
  static void Write(TableWriter& writer, float value) { writer.WriteFloat(value); }
  static TableJson ToJson(float value) {
    // NaN is the one float value that is unequal to itself.
    if (value != value) return "NaN";
    if (value == std::numeric_limits<float>::infinity()) return "Infinity";
    if (value == -std::numeric_limits<float>::infinity()) return "-Infinity";
    char buffer[32];
    // Without a precision, to_chars gives the fewest digits that identify the float. Reading them
    // back as a double makes 0.1f appear as 0.1; widening the float directly would show
    // 0.10000000149011612.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double shortest = 0;
    std::from_chars(buffer, written.ptr, shortest);
    return shortest;
  }
  static float FromJson(const TableJson& json) {
    // Any other string falls through to the number check below and is refused there.
    if (json.is_string()) {
      const auto& text = json.get_ref<const std::string&>();
      if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
      if (text == "Infinity") return std::numeric_limits<float>::infinity();
      if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    if (!json.is_number()) table_value_detail::Expected("a number", json);
    const double value = json.get<double>();
    // The shortest text of ±FLT_MAX (3.4028235e+38) reads as a double just above it; every
    // number below the point halfway to the next power of two rounds to a finite float.
    constexpr double kMax = std::numeric_limits<float>::max();
    constexpr double kRoundsToInfinity = 0x1.ffffffp+127;
    // Written as a negated range test so that a NaN, for which both comparisons are false, is
    // refused too.
    if (!(value > -kRoundsToInfinity && value < kRoundsToInfinity)) {
      throw TableFormatError(table_value_detail::Shown(json) + " is out of range for float");
    }
    // A double between the largest float and the halfway point is clamped, so 3.4028235e+38 gives
    // exactly the largest float and not infinity.
    if (value > kMax) return std::numeric_limits<float>::max();
    if (value < -kMax) return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
  }
  // TableSchema::ToJson leaves out columns that are the same as their default. With ==, a -0 would
  // be lost against a default of 0, and a NaN default would always look changed.
  static bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
};

template <>
struct TableValue<bool> {
  static constexpr TableWireType kWire = TableWireType::Bool;
  static constexpr std::string_view kTypeName = "bool";

  static bool Read(TableReader& reader) { return reader.ReadBool(); }
  static void Write(TableWriter& writer, bool value) { writer.WriteBool(value); }
  static TableJson ToJson(bool value) { return value; }
  // Takes JSON booleans only; 0 and 1 are refused.
  static bool FromJson(const TableJson& json) {
    if (!json.is_boolean()) table_value_detail::Expected("true or false", json);
    return json.get<bool>();
  }
  static bool Same(bool a, bool b) { return a == b; }
};

template <>
struct TableValue<std::string> {
  static constexpr TableWireType kWire = TableWireType::String;
  static constexpr std::string_view kTypeName = "string";

  // The result can differ from the stored bytes: ReadString repairs ill-formed UTF-8 and, if the
  // reader's option is on, converts backslash-n pairs.
  static std::string Read(TableReader& reader) { return reader.ReadString(); }
  static void Write(TableWriter& writer, const std::string& value) { writer.WriteString(value); }
  static TableJson ToJson(const std::string& value) { return value; }
  static std::string FromJson(const TableJson& json) {
    if (!json.is_string()) table_value_detail::Expected("a string", json);
    return json.get<std::string>();
  }
  static bool Same(const std::string& a, const std::string& b) { return a == b; }
};

// An enum column shows declared numbers by name and any other number as it is.
template <TableEnumType E>
struct TableValue<E> {
  // The tag says Enum, while the value itself travels as a plain int32.
  static constexpr TableWireType kWire = TableWireType::Enum;
  static constexpr std::string_view kTypeName = TableEnumTraits<E>::kTypeName;

  static E Read(TableReader& reader) { return reader.ReadEnum<E>(); }
  static void Write(TableWriter& writer, E value) { writer.WriteInt32(static_cast<std::int32_t>(value)); }
  static TableJson ToJson(E value) {
    if (const auto name = TableEnumToName(value)) return std::string(*name);
    return static_cast<std::int32_t>(value);
  }
  static E FromJson(const TableJson& json) {
    if (json.is_string()) {
      const auto& name = json.get_ref<const std::string&>();
      // A string that names no enumerator throws; it does not go on to the number branch.
      if (const auto value = TableEnumFromName<E>(name)) return *value;
      throw TableFormatError("\"" + name + "\" is not a " + std::string(kTypeName) + " name");
    }
    // is_number_integer is also true for unsigned values, so both signs pass.
    if (!json.is_number_integer()) table_value_detail::Expected(std::string(kTypeName) + " name or number", json);
    // Borrows the int32 range check, so 2147483648 throws, while an undeclared number within range
    // is kept.
    return static_cast<E>(TableValue<std::int32_t>::FromJson(json));
  }
  static bool Same(E a, E b) { return a == b; }
};

// A nested record, stored as a block of its own tagged fields and shown as a JSON object.
template <TableRecord S>
struct TableValue<S> {
  static constexpr TableWireType kWire = TableWireType::Struct;

  static S Read(TableReader& reader) {
    // Starts from the member defaults, because Write leaves out columns that equal them. Whatever
    // the block does not mention keeps its default.
    S value{};
    reader.ReadNested([&](TableReader& nested) { S::Schema().Read(value, nested); });
    return value;
  }
  static void Write(TableWriter& writer, const S& value) {
    // The byte count stands before the fields but is known only after they are written. EndBlock
    // needs the mark from this BeginBlock, since a field may itself be a record that opens a block
    // of its own.
    const std::size_t mark = writer.BeginBlock();
    S::Schema().Write(value, writer);
    writer.EndBlock(mark);
  }
  static TableJson ToJson(const S& value) { return S::Schema().ToJson(value); }
  static S FromJson(const TableJson& json) {
    // Columns the object does not name take the defaults of S itself, not those the enclosing
    // record may give this member. ToJson omits columns by the same defaults, so the two agree.
    S value{};
    S::Schema().FromJson(json, value);
    return value;
  }
  // Goes column by column through the schema, so S needs no operator== of its own.
  static bool Same(const S& a, const S& b) { return S::Schema().Same(a, b); }
};
