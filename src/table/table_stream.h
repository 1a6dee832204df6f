// A read-only, seekable stream over bytes held in memory. It does not own the bytes; whoever
// loads a table file keeps them alive while it is read.
#pragma once

#include <cstdint>
#include <span>

class TableStream {
 public:
  explicit TableStream(std::span<const std::uint8_t> data) : data_(data) {}

  std::int64_t Position() const { return position_; }
  std::int64_t Length() const { return static_cast<std::int64_t>(data_.size()); }
  // Any position from 0 on is allowed; reading from beyond the end fails.
  void Seek(std::int64_t position);

  // The next n bytes, moving the position past them. Throws TableFormatError when fewer than n
  // bytes are left.
  std::span<const std::uint8_t> Take(std::int64_t n) {
    if (n < 0 || position_ > Length() || n > Length() - position_) ThrowEndOfData();
    const auto start = data_.subspan(static_cast<std::size_t>(position_), static_cast<std::size_t>(n));
    position_ += n;
    return start;
  }

  // The same for a caller that has checked that n bytes are left.
  const std::uint8_t* TakeUnchecked(std::int64_t n) {
    const std::uint8_t* start = data_.data() + position_;
    position_ += n;
    return start;
  }

  std::span<const std::uint8_t> Data() const { return data_; }

 private:
  [[noreturn]] void ThrowEndOfData() const;

  std::span<const std::uint8_t> data_;
  std::int64_t position_ = 0;
};
