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

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "table/table_column.h"

// Binds a member under its own name, so a column's name cannot differ from its member's.
#define RM_TABLE_COLUMN(Record, Member) MakeTableColumn(#Member, &Record::Member)

template <typename R>
class TableSchema {
 public:
  using Column = TableColumn<R>;

  template <typename... Columns>
  explicit TableSchema(std::string_view recordName, Columns... columns)
      : name_(recordName), defaults_(std::make_unique<const R>()) {
    static_assert(sizeof...(Columns) <= kTableMaxFieldNumber + 1, "too many columns for 16-bit field numbers");
    columns_.reserve(sizeof...(Columns));
    (columns_.push_back(std::move(columns)), ...);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const auto number = static_cast<std::uint32_t>(i);
      tags_.push_back(MakeTableTag(number, columns_[i]->Wire()));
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
  void Read(R& record, TableReader& reader) const {
    while (const auto tag = reader.ReadTag()) {
      const std::uint32_t field = TableTagField(*tag);
      if (field < columns_.size() && tags_[field] == *tag) {
        columns_[field]->Read(record, reader);
      } else {
        reader.UnknownTag(*tag);
      }
    }
  }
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
  std::vector<std::int32_t> tags_;
  std::unordered_map<std::string_view, std::uint32_t> byName_;
};
