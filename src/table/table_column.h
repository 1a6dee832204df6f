// One column of a record type: a member of the record bound to its name. A column of type
// core::List<T> is repeated: each element is a field of its own with the same tag.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/list.h"
#include "table/table_value.h"

template <typename R>
class TableColumn {
 public:
  TableColumn(std::string_view name, TableWireType wire, bool repeated)
      : name_(name), wire_(wire), repeated_(repeated) {}
  virtual ~TableColumn() = default;

  std::string_view Name() const { return name_; }
  TableWireType Wire() const { return wire_; }
  bool Repeated() const { return repeated_; }

  // One occurrence of the field: sets the value, or appends it to the list.
  virtual void Read(R& record, TableReader& reader) const = 0;
  // Writes the column's fields unless it holds the default (an empty list writes nothing).
  virtual void Write(const R& record, const R& defaults, std::uint32_t fieldNumber, TableWriter& writer) const = 0;
  virtual bool Same(const R& a, const R& b) const = 0;
  virtual TableJson ToJson(const R& record) const = 0;
  virtual void FromJson(R& record, const TableJson& json) const = 0;

 private:
  std::string_view name_;
  TableWireType wire_;
  bool repeated_;
};

template <typename R, typename T>
class TableValueColumn final : public TableColumn<R> {
 public:
  TableValueColumn(std::string_view name, T R::*member)
      : TableColumn<R>(name, TableValue<T>::kWire, false), member_(member) {}

  void Read(R& record, TableReader& reader) const override { record.*member_ = TableValue<T>::Read(reader); }
  void Write(const R& record, const R& defaults, std::uint32_t fieldNumber, TableWriter& writer) const override {
    if (Same(record, defaults)) return;
    writer.WriteTag(fieldNumber, TableValue<T>::kWire);
    TableValue<T>::Write(writer, record.*member_);
  }
  bool Same(const R& a, const R& b) const override { return TableValue<T>::Same(a.*member_, b.*member_); }
  TableJson ToJson(const R& record) const override { return TableValue<T>::ToJson(record.*member_); }
  void FromJson(R& record, const TableJson& json) const override { record.*member_ = TableValue<T>::FromJson(json); }

 private:
  T R::*member_;
};

template <typename R, typename T>
class TableListColumn final : public TableColumn<R> {
  static constexpr std::size_t kFirstCapacity = 4;

 public:
  TableListColumn(std::string_view name, core::List<T> R::*member)
      : TableColumn<R>(name, TableValue<T>::kWire, true), member_(member) {}

  void Read(R& record, TableReader& reader) const override {
    auto& items = (record.*member_).Items();
    // Lists in design tables are mostly short; growing one element at a time would allocate
    // for each of the first few.
    if (items.capacity() == 0) items.reserve(kFirstCapacity);
    items.push_back(TableValue<T>::Read(reader));
  }
  void Write(const R& record, const R&, std::uint32_t fieldNumber, TableWriter& writer) const override {
    for (const T& item : record.*member_) {
      writer.WriteTag(fieldNumber, TableValue<T>::kWire);
      TableValue<T>::Write(writer, item);
    }
  }
  bool Same(const R& a, const R& b) const override {
    const auto& left = (a.*member_).Items();
    const auto& right = (b.*member_).Items();
    if (left.size() != right.size()) return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
      if (!TableValue<T>::Same(left[i], right[i])) return false;
    }
    return true;
  }
  TableJson ToJson(const R& record) const override {
    TableJson items = TableJson::array();
    for (const T& item : record.*member_) items.push_back(TableValue<T>::ToJson(item));
    return items;
  }
  void FromJson(R& record, const TableJson& json) const override {
    if (!json.is_array()) table_value_detail::Expected("an array", json);
    core::List<T> items;
    for (std::size_t i = 0; i < json.size(); ++i) {
      try {
        items.Add(TableValue<T>::FromJson(json[i]));
      } catch (const TableFormatError& e) {
        throw TableFormatError("element " + std::to_string(i) + ": " + e.what());
      }
    }
    record.*member_ = items;
  }

 private:
  core::List<T> R::*member_;
};

template <typename R, typename T>
std::unique_ptr<const TableColumn<R>> MakeTableColumn(std::string_view name, T R::*member) {
  return std::make_unique<TableValueColumn<R, T>>(name, member);
}

template <typename R, typename T>
std::unique_ptr<const TableColumn<R>> MakeTableColumn(std::string_view name, core::List<T> R::*member) {
  return std::make_unique<TableListColumn<R, T>>(name, member);
}
