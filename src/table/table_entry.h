// One table of the top-level record: its name, the field number its rows carry (wire type
// TableRow), its record type and its list in the registry, with row conversions that do not
// need the type at the call.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "table/config.h"
#include "table/row_allocator.h"
#include "table/table_schema.h"

class TableEntry {
 public:
  TableEntry(std::string_view name, std::uint32_t fieldNumber) : name_(name), fieldNumber_(fieldNumber) {}
  virtual ~TableEntry() = default;

  std::string_view Name() const { return name_; }
  std::uint32_t FieldNumber() const { return fieldNumber_; }
  virtual std::string_view RecordName() const = 0;

  // Reads one row (the reader stands after its tag) and appends it to the registry's table.
  virtual void ReadRow(TableReader& reader, Config& config, const std::shared_ptr<RowArena>& arena) const = 0;
  // Reads one row and returns its non-default columns.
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
  TypedTableEntry(std::string_view name, std::uint32_t fieldNumber, Config::Rows<R> Config::* rows)
      : TableEntry(name, fieldNumber), rows_(rows) {}

  std::string_view RecordName() const override { return R::Schema().Name(); }

  void ReadRow(TableReader& reader, Config& config, const std::shared_ptr<RowArena>& arena) const override {
    (config.*rows_).Add(reader.ReadStruct<R>(RowAllocator<R>(arena), &TableSchema<R>::Deserialize));
  }

  TableJson ReadRowJson(TableReader& reader) const override {
    return R::Schema().ToJson(*reader.ReadStruct<R>(&TableSchema<R>::Deserialize));
  }

  void WriteRowJson(const TableJson& row, TableWriter& writer) const override {
    R record;
    R::Schema().FromJson(row, record);
    R::Schema().WriteRow(FieldNumber(), record, writer);
  }

 private:
  Config::Rows<R> Config::* rows_;
};
