// The one definition of a record type's layout. A record type lists its columns once:
//
//   const TableSchema<UnitsDefine>& UnitsDefine::Schema() {
//     static const TableSchema<UnitsDefine> schema("UnitsDefine",
//         RM_TABLE_COLUMN(UnitsDefine, Id), RM_TABLE_COLUMN(UnitsDefine, Power10), ...);
//     return schema;
//   }
//
// A column's field number is its position in that list; its wire type follows from the
// member's C++ type; its default is the member's value in a default-constructed record. The
// record routine (Read), the writer (Write) and the JSON form all come from this list, so a
// file written from it always reads back the same.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "table/table_column.h"

// Binds a member under its own name, so a column's name cannot differ from its member's.
#define RM_TABLE_COLUMN(Record, Member) \
  TableColumnDecl<&Record::Member> { #Member }

template <typename R>
class TableSchema {
 public:
  using Column = TableColumn<R>;

  template <auto... Members>
  explicit TableSchema(std::string_view recordName, TableColumnDecl<Members>... columns)
      : name_(recordName), defaults_(std::make_unique<const R>()), read_(&ReadFields<Members...>) {
    static_assert(sizeof...(Members) <= kTableMaxFieldNumber + 1, "too many columns for 16-bit field numbers");
    static_assert((std::is_same_v<typename TableColumnDecl<Members>::Record, R> && ...),
                  "every column is a member of the record");
    columns_.reserve(sizeof...(Members));
    (columns_.push_back(columns.MakeColumn()), ...);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const auto number = static_cast<std::uint32_t>(i);
      if (!byName_.emplace(columns_[i]->Name(), number).second) {
        throw std::logic_error(std::string(recordName) + " lists column " + std::string(columns_[i]->Name()) + " twice");
      }
    }
  }

  std::string_view Name() const { return name_; }
  std::size_t ColumnCount() const { return columns_.size(); }
  const Column& ColumnAt(std::uint32_t fieldNumber) const { return *columns_.at(fieldNumber); }
  // The field number of a column, or -1.
  std::int32_t FieldNumberOf(std::string_view columnName) const {
    const auto found = byName_.find(columnName);
    return found == byName_.end() ? -1 : static_cast<std::int32_t>(found->second);
  }
  const R& Defaults() const { return *defaults_; }

  // The record routine: reads tagged fields up to the reader's bound. A tag whose field number
  // and wire type do not match a column goes to reader.UnknownTag.
  void Read(R& record, TableReader& reader) const { read_(record, reader); }
  // The same as a free-standing routine, for TableReader::ReadStruct.
  static void Deserialize(R& record, TableReader& reader) { R::Schema().Read(record, reader); }

  // Writes every column that differs from its default, in field-number order.
  void Write(const R& record, TableWriter& writer) const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      columns_[i]->Write(record, *defaults_, static_cast<std::uint32_t>(i), writer);
    }
  }

  // Writes the record as one row of a table: the TableRow tag, the byte count, the columns.
  void WriteRow(std::uint32_t tableFieldNumber, const R& record, TableWriter& writer) const {
    writer.WriteTag(tableFieldNumber, TableWireType::TableRow);
    const std::size_t mark = writer.BeginBlock();
    Write(record, writer);
    writer.EndBlock(mark);
  }

  bool Same(const R& a, const R& b) const {
    for (const auto& column : columns_) {
      if (!column->Same(a, b)) return false;
    }
    return true;
  }

  // The columns that differ from their defaults, in field-number order.
  TableJson ToJson(const R& record) const {
    TableJson row = TableJson::object();
    for (const auto& column : columns_) {
      if (!column->Same(record, *defaults_)) row[std::string(column->Name())] = column->ToJson(record);
    }
    return row;
  }

  // Sets the columns the object names; the others keep what the record holds. An unknown
  // column name or a value of the wrong kind throws TableFormatError naming the column.
  void FromJson(const TableJson& row, R& record) const {
    if (!row.is_object()) table_value_detail::Expected("an object of columns", row);
    for (const auto& [key, value] : row.items()) {
      const std::int32_t field = FieldNumberOf(key);
      if (field < 0) throw TableFormatError("unknown column \"" + key + "\" of " + std::string(name_));
      try {
        columns_[static_cast<std::size_t>(field)]->FromJson(record, value);
      } catch (const TableFormatError& e) {
        throw TableFormatError("column \"" + key + "\": " + e.what());
      }
    }
  }

 private:
  std::string_view name_;
  std::unique_ptr<const R> defaults_;
  std::vector<std::unique_ptr<const Column>> columns_;
  std::unordered_map<std::string_view, std::uint32_t> byName_;
  void (*read_)(R&, TableReader&);

  // The record routine of one column list, compiled for it. Writers put a record's fields in
  // field-number order, so a first pass walks the columns in that order and lets each take the
  // fields that carry its tag, with the member's read inlined: a column costs one compare. A
  // field out of that order (a repeated scalar, a stray list element, an unknown tag) ends the
  // pass, and the rest of the record goes through a table of readers by field number. Either
  // way every field is taken in file order by the column its tag names.
  template <auto... Members>
  static void ReadFields(R& record, TableReader& reader) {
    ReadFieldsInOrder<Members...>(record, reader, std::make_index_sequence<sizeof...(Members)>());
  }

  template <auto... Members, std::size_t... Numbers>
  static void ReadFieldsInOrder(R& record, TableReader& reader, std::index_sequence<Numbers...>) {
    std::optional<std::int32_t> tag = reader.ReadTag();
    (ReadRun<Members, Numbers>(record, reader, tag), ...);
    if (!tag) [[likely]] {
      return;
    }
    using FieldReader = void (*)(R&, TableReader&);
    static constexpr FieldReader kReaders[] = {&TableColumnDecl<Members>::Read...};
    static constexpr auto kTags = TagsOf<Members...>(std::make_index_sequence<sizeof...(Members)>());
    for (; tag; tag = reader.ReadTag()) {
      const std::uint32_t field = TableTagField(*tag);
      if (field < sizeof...(Members) && kTags[field] == *tag) {
        kReaders[field](record, reader);
      } else {
        reader.UnknownTag(*tag);
      }
    }
  }

  // The fields of one column that follow each other.
  template <auto Member, std::size_t Number>
  static void ReadRun(R& record, TableReader& reader, std::optional<std::int32_t>& tag) {
    constexpr std::int32_t kTag = MakeTableTag(static_cast<std::uint32_t>(Number), TableColumnDecl<Member>::kWire);
    while (tag && *tag == kTag) {
      TableColumnDecl<Member>::Read(record, reader);
      tag = reader.ReadTag();
    }
  }

  template <auto... Members, std::size_t... Numbers>
  static constexpr std::array<std::int32_t, sizeof...(Members)> TagsOf(std::index_sequence<Numbers...>) {
    return {MakeTableTag(static_cast<std::uint32_t>(Numbers), TableColumnDecl<Members>::kWire)...};
  }
};
