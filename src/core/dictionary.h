// Dictionary<K,V>: a reference-semantics map. Copying the handle shares the dictionary, Clone()
// makes an independent copy. Entries enumerate in insertion order (overwriting a key keeps its
// place), so scripts and saved files see a stable order.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <list>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace core {

template <typename K, typename V, typename Hash = std::hash<K>>
class Dictionary {
 public:
  using Entry = std::pair<const K, V>;
  using iterator = typename std::list<Entry>::iterator;
  using const_iterator = typename std::list<Entry>::const_iterator;

  Dictionary() : data_(std::make_shared<Data>()) {}
  Dictionary(std::initializer_list<std::pair<K, V>> entries) : Dictionary() {
    for (const auto& [key, value] : entries) Set(key, value);
  }

  Dictionary Clone() const {
    Dictionary copy;
    for (const auto& [key, value] : data_->entries) copy.Set(key, value);
    return copy;
  }

  // Inserts or overwrites.
  void Set(const K& key, V value) {
    auto found = data_->index.find(key);
    if (found != data_->index.end()) {
      found->second->second = std::move(value);
      return;
    }
    data_->entries.emplace_back(key, std::move(value));
    data_->index.emplace(key, std::prev(data_->entries.end()));
  }
  // Inserts a new key; throws std::invalid_argument when the key is already present.
  void Add(const K& key, V value) {
    if (ContainsKey(key)) throw std::invalid_argument("an entry with the same key already exists");
    Set(key, std::move(value));
  }

  bool TryGetValue(const K& key, V& value) const {
    auto found = data_->index.find(key);
    if (found == data_->index.end()) return false;
    value = found->second->second;
    return true;
  }
  // Pointer to the stored value, or nullptr; valid until the entry is removed.
  V* Find(const K& key) {
    auto found = data_->index.find(key);
    return found == data_->index.end() ? nullptr : &found->second->second;
  }
  const V* Find(const K& key) const {
    auto found = data_->index.find(key);
    return found == data_->index.end() ? nullptr : &found->second->second;
  }
  // Throws std::out_of_range when the key is missing.
  V& At(const K& key) {
    V* value = Find(key);
    if (value == nullptr) throw std::out_of_range("key not found in dictionary");
    return *value;
  }
  const V& At(const K& key) const {
    const V* value = Find(key);
    if (value == nullptr) throw std::out_of_range("key not found in dictionary");
    return *value;
  }

  bool ContainsKey(const K& key) const { return data_->index.count(key) != 0; }

  bool Remove(const K& key) {
    auto found = data_->index.find(key);
    if (found == data_->index.end()) return false;
    data_->entries.erase(found->second);
    data_->index.erase(found);
    return true;
  }
  void Clear() {
    data_->index.clear();
    data_->entries.clear();
  }

  std::size_t Count() const { return data_->entries.size(); }
  bool Empty() const { return data_->entries.empty(); }

  std::vector<K> Keys() const {
    std::vector<K> keys;
    keys.reserve(Count());
    for (const auto& entry : data_->entries) keys.push_back(entry.first);
    return keys;
  }
  std::vector<V> Values() const {
    std::vector<V> values;
    values.reserve(Count());
    for (const auto& entry : data_->entries) values.push_back(entry.second);
    return values;
  }

  // Removing the entry an iterator stands on invalidates only that iterator.
  iterator begin() { return data_->entries.begin(); }
  iterator end() { return data_->entries.end(); }
  const_iterator begin() const { return data_->entries.begin(); }
  const_iterator end() const { return data_->entries.end(); }

  bool SameAs(const Dictionary& other) const { return data_ == other.data_; }

 private:
  struct Data {
    std::list<Entry> entries;
    std::unordered_map<K, iterator, Hash> index;
  };
  std::shared_ptr<Data> data_;
};

}  // namespace core
