// One column of a record type: a member of the record bound to its name. A column of type
// core::List<T> is repeated: each element is a field of its own with the same tag.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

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
 public:
  TableListColumn(std::string_view name, core::List<T> R::*member)
      : TableColumn<R>(name, TableValue<T>::kWire, true), member_(member) {}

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

// The type of a member pointer's record and value.
template <typename M>
struct TableMemberOf;
template <typename R, typename T>
struct TableMemberOf<T R::*> {
  using Record = R;
  using Value = T;
};

template <typename T>
struct TableListElement {
  using Type = void;
};
template <typename T>
struct TableListElement<core::List<T>> {
  using Type = T;
};

// One column as a record type lists it: the member, known at compile time, and its name.
template <auto Member>
struct TableColumnDecl {
  using Record = typename TableMemberOf<decltype(Member)>::Record;
  using Value = typename TableMemberOf<decltype(Member)>::Value;
  using Element = typename TableListElement<Value>::Type;
  static constexpr bool kRepeated = !std::is_void_v<Element>;
  static constexpr TableWireType kWire = TableValue<std::conditional_t<kRepeated, Element, Value>>::kWire;

  // One occurrence of the field: sets the value, or appends it to the list.
  static void Read(Record& record, TableReader& reader) {
    if constexpr (kRepeated) {
      auto& items = (record.*Member).Items();
      // Lists in design tables are mostly short; growing one element at a time would allocate
      // for each of the first few.
      if (items.capacity() == 0) items.reserve(kFirstListCapacity);
      items.push_back(TableValue<Element>::Read(reader));
    } else if constexpr (std::is_same_v<Value, std::string>) {
      reader.ReadStringInto(record.*Member);
    } else {
      record.*Member = TableValue<Value>::Read(reader);
    }
  }

  std::unique_ptr<const TableColumn<Record>> MakeColumn() const {
    if constexpr (kRepeated) {
      return std::make_unique<TableListColumn<Record, Element>>(name, Member);
    } else {
      return std::make_unique<TableValueColumn<Record, Value>>(name, Member);
    }
  }

  static constexpr std::size_t kFirstListCapacity = 4;
  std::string_view name;
};
