// A table file (or the JSON a table file is built from) that does not have the expected shape.
#pragma once

#include "core/errors.h"

class TableFormatError : public core::FormatError {
 public:
  using core::FormatError::FormatError;
};
