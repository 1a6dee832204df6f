// One lookup index of the config registry: key -> row. A hit returns a reference to the stored
// row pointer (no reference count is taken); a miss writes the lookup's error line, the given
// prefix followed by the key ("GetBuffById failed, Id: " + "99"), and returns a null pointer.
//
// Integer and enum keys live in one flat open-addressing table (linear probing, at most half
// full), so a lookup touches one slot holding both the key and the row instead of walking a
// bucket to a node; string keys use std::unordered_map.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "table/config_error.h"
#include "table/table_enum.h"
#include "table/table_logger.h"

// Integer and enum keys in a flat table: a slot is empty while its row is null (rows never are).
template <typename K, typename R>
class FlatRowMap {
 public:
  bool Insert(const K& key, const std::shared_ptr<R>& row) {
    if (!row) throw std::invalid_argument("a config index holds rows, not null");
    if (2 * (count_ + 1) > slots_.size()) Grow();
    Slot& slot = slots_[SlotOf(key)];
    if (slot.row) return false;
    slot = {key, row};
    ++count_;
    return true;
  }
  const std::shared_ptr<R>* Find(const K& key) const {
    if (slots_.empty()) return nullptr;
    const Slot& slot = slots_[SlotOf(key)];
    return slot.row ? &slot.row : nullptr;
  }
  std::size_t Count() const { return count_; }
  void Clear() {
    slots_.clear();
    count_ = 0;
  }

 private:
  struct Slot {
    K key{};
    std::shared_ptr<R> row;
  };

  // The slot holding key, or the empty slot where it would go.
  std::size_t SlotOf(const K& key) const {
    const std::size_t mask = slots_.size() - 1;
    const auto bits = static_cast<std::uint64_t>(static_cast<std::uint32_t>(key));
    std::size_t index = static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ULL) >> shift_);
    while (slots_[index].row && slots_[index].key != key) index = (index + 1) & mask;
    return index;
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    const std::size_t size = old.empty() ? 16 : 2 * old.size();
    slots_ = std::vector<Slot>(size);
    shift_ = 64 - std::countr_zero(size);
    count_ = 0;
    for (Slot& slot : old) {
      if (!slot.row) continue;
      slots_[SlotOf(slot.key)] = std::move(slot);
      ++count_;
    }
  }

  std::vector<Slot> slots_;
  int shift_ = 64;
  std::size_t count_ = 0;
};

template <typename K, typename R>
class StringRowMap {
 public:
  bool Insert(const K& key, const std::shared_ptr<R>& row) { return rows_.emplace(key, row).second; }
  const std::shared_ptr<R>* Find(const K& key) const {
    const auto found = rows_.find(key);
    return found == rows_.end() ? nullptr : &found->second;
  }
  std::size_t Count() const { return rows_.size(); }
  void Clear() { rows_.clear(); }

 private:
  std::unordered_map<K, std::shared_ptr<R>> rows_;
};

template <typename K, typename R>
class ConfigIndex {
 public:
  // Throws ConfigError naming the table and key when the key is already present.
  void Insert(const K& key, const std::shared_ptr<R>& row, std::string_view table, std::string_view keyName) {
    if (!rows_.Insert(key, row)) {
      throw ConfigError("table " + std::string(table) + " holds " + std::string(keyName) + " " + KeyText(key) +
                        " more than once");
    }
  }

  const std::shared_ptr<R>& Find(const K& key, const TableLogger& logger, std::string_view failedPrefix) const {
    if (const std::shared_ptr<R>* row = rows_.Find(key)) [[likely]] {
      return *row;
    }
    return Missing(key, logger, failedPrefix);
  }

  // The row, else def when it is not null, else null after the error line.
  std::shared_ptr<R> FindOr(const K& key, const std::shared_ptr<R>& def, const TableLogger& logger,
                            std::string_view failedPrefix) const {
    if (const std::shared_ptr<R>* row = rows_.Find(key)) return *row;
    if (def) return def;
    return Missing(key, logger, failedPrefix);
  }

  std::size_t Count() const { return rows_.Count(); }
  void Clear() { rows_.Clear(); }

  // Keys as the error lines show them: numbers in decimal, strings as they are, enums by
  // their enumerator name (their number when they have none).
  static std::string KeyText(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
      return key;
    } else if constexpr (std::is_enum_v<K>) {
      if (const auto name = TableEnumToName(key)) return std::string(*name);
      return std::to_string(static_cast<std::underlying_type_t<K>>(key));
    } else {
      return std::to_string(key);
    }
  }

 private:
  [[gnu::cold, gnu::noinline]] static const std::shared_ptr<R>& Missing(const K& key, const TableLogger& logger,
                                                                        std::string_view failedPrefix) {
    static const std::shared_ptr<R> none;
    std::string line(failedPrefix);
    line += KeyText(key);
    logger.Error(line);
    return none;
  }

  std::conditional_t<std::is_same_v<K, std::string>, StringRowMap<K, R>, FlatRowMap<K, R>> rows_;
};
