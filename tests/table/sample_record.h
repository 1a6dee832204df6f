// A record type that uses every kind of column the schema supports, for the tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/list.h"
#include "table/table_enum.h"

// Schema() returns a reference, so naming the template is enough here; only code that uses a
// schema needs its definition.
template <typename R>
class TableSchema;

// The fixed underlying type lets an undeclared number such as 99 be held and cast back unchanged.
enum class SampleKind : std::int32_t { Zero = 0, One = 1, Two = 2 };

template <>
struct TableEnumTraits<SampleKind> {
  static constexpr std::string_view kTypeName = "SampleKind";
  static constexpr TableEnumName<SampleKind> kNames[] = {
      {SampleKind::Zero, "Zero"}, {SampleKind::One, "One"}, {SampleKind::Two, "Two"}};
};

struct SampleInner {
  float Speed = 0;
  std::int32_t Count = 0;

  static const TableSchema<SampleInner>& Schema();
};

struct SampleRecord {
  std::int32_t Id = 0;
  std::int64_t Big = 0;
  std::uint32_t Mask = 0;
  std::uint64_t Huge = 0;
  float Rate = 0;
  std::string Name;
  bool Enabled = false;
  SampleKind Kind = SampleKind::Zero;
  SampleInner Inner;
  core::List<std::int32_t> Values;
  core::List<std::string> Labels;
  core::List<SampleKind> Kinds;
  // The non-zero default separates a field that was left out, which reads back as 7, from a stored
  // 0.
  std::int32_t Flag = 7;

  static const TableSchema<SampleRecord>& Schema();
};
