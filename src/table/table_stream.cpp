#include "table/table_stream.h"

#include <string>

#include "table/table_format_error.h"

void TableStream::Seek(std::int64_t position) {
  if (position < 0) throw TableFormatError("Seek to negative table position " + std::to_string(position));
  position_ = position;
}

std::span<const std::uint8_t> TableStream::Take(std::int64_t n) {
  if (n < 0 || position_ > Length() || n > Length() - position_) {
    throw TableFormatError("Unexpected end of table data at offset " + std::to_string(position_));
  }
  const auto start = data_.subspan(static_cast<std::size_t>(position_), static_cast<std::size_t>(n));
  position_ += n;
  return start;
}
