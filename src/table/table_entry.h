// One table of the top-level record: its name, the field number its rows carry (wire type
// TableRow) and its record type, with row conversions that do not need the type at the call.
#pragma once

#include <cstdint>
#include <string_view>

#include "table/table_schema.h"

class TableEntry {
 public:
  TableEntry(std::string_view name, std::uint32_t fieldNumber) : name_(name), fieldNumber_(fieldNumber) {}
  virtual ~TableEntry() = default;

  std::string_view Name() const { return name_; }
  std::uint32_t FieldNumber() const { return fieldNumber_; }
  virtual std::string_view RecordName() const = 0;

  // Reads one row (the reader stands after its tag) and returns its non-default columns.
  virtual TableJson ReadRowJson(TableReader& reader) const = 0;
  // Converts one JSON row and writes it as a TableRow field. Throws TableFormatError.
  virtual void WriteRowJson(const TableJson& row, TableWriter& writer) const = 0;

 private:
  std::string_view name_;
  std::uint32_t fieldNumber_;
};

template <typename R>
class TypedTableEntry final : public TableEntry {
 public:
  using TableEntry::TableEntry;

  std::string_view RecordName() const override { return R::Schema().Name(); }

  TableJson ReadRowJson(TableReader& reader) const override {
    return R::Schema().ToJson(*reader.ReadStruct<R>(&TableSchema<R>::Deserialize));
  }

  void WriteRowJson(const TableJson& row, TableWriter& writer) const override {
    R record;
    R::Schema().FromJson(row, record);
    R::Schema().WriteRow(FieldNumber(), record, writer);
  }
};
