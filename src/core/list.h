// List<T>: a reference-semantics list. The handle shares one std::vector; copying the handle
// shares the list, Clone() makes an independent copy. A default-constructed handle holds a new
// empty list. Indexing is bounds-checked (std::out_of_range), since indices come from scripts
// and data files.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace core {

template <typename T>
class List {
 public:
  using value_type = T;
  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;

  List() : items_(std::make_shared<std::vector<T>>()) {}
  List(std::initializer_list<T> items) : items_(std::make_shared<std::vector<T>>(items)) {}
  explicit List(std::vector<T> items) : items_(std::make_shared<std::vector<T>>(std::move(items))) {}

  List Clone() const { return List(*items_); }

  void Add(T item) { items_->push_back(std::move(item)); }
  template <typename Range>
  void AddRange(const Range& range) {
    items_->insert(items_->end(), std::begin(range), std::end(range));
  }
  void Insert(std::size_t index, T item) {
    if (index > items_->size()) OutOfRange(index);
    items_->insert(items_->begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
  }

  std::size_t Count() const { return items_->size(); }
  bool Empty() const { return items_->empty(); }

  T& operator[](std::size_t index) {
    if (index >= items_->size()) OutOfRange(index);
    return (*items_)[index];
  }
  const T& operator[](std::size_t index) const {
    if (index >= items_->size()) OutOfRange(index);
    return (*items_)[index];
  }

  void RemoveAt(std::size_t index) {
    if (index >= items_->size()) OutOfRange(index);
    items_->erase(items_->begin() + static_cast<std::ptrdiff_t>(index));
  }
  // Removes the first element equal to item; false when there is none.
  bool Remove(const T& item) {
    auto it = std::find(items_->begin(), items_->end(), item);
    if (it == items_->end()) return false;
    items_->erase(it);
    return true;
  }
  // Removes every element matching the predicate; returns how many went.
  template <typename Predicate>
  std::size_t RemoveAll(Predicate predicate) {
    return static_cast<std::size_t>(std::erase_if(*items_, predicate));
  }
  void Clear() { items_->clear(); }

  bool Contains(const T& item) const {
    return std::find(items_->begin(), items_->end(), item) != items_->end();
  }
  // Index of the first element equal to item, or -1.
  std::ptrdiff_t IndexOf(const T& item) const {
    auto it = std::find(items_->begin(), items_->end(), item);
    return it == items_->end() ? -1 : it - items_->begin();
  }

  // Iterators are those of the shared vector: adding or removing while iterating invalidates them.
  iterator begin() { return items_->begin(); }
  iterator end() { return items_->end(); }
  const_iterator begin() const { return items_->begin(); }
  const_iterator end() const { return items_->end(); }

  std::vector<T>& Items() { return *items_; }
  const std::vector<T>& Items() const { return *items_; }

  // True when both handles share the same list.
  bool SameAs(const List& other) const { return items_ == other.items_; }

 private:
  [[noreturn]] void OutOfRange(std::size_t index) const {
    throw std::out_of_range("list index " + std::to_string(index) + " out of range (count " +
                            std::to_string(items_->size()) + ")");
  }

  std::shared_ptr<std::vector<T>> items_;
};

}  // namespace core
