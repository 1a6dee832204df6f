/*
 * Holds the stream's checked seek, which leaves the position unchanged when it throws, and its
 * end-of-data error.
 */
#include "table/table_stream.h"

#include <string>

#include "table/table_format_error.h"

void TableStream::Seek(std::int64_t position) {
  if (position < 0) throw TableFormatError("Seek to negative table position " + std::to_string(position));
  position_ = position;
}

void TableStream::ThrowEndOfData() const {
  throw TableFormatError("Unexpected end of table data at offset " + std::to_string(position_));
}
