// The registry's own load run over a table file about to be written, with what it reports
// traced back to the input files: which file, which rows, which column.
#pragma once

#include <string>
#include <vector>

#include "core/bytes.h"
#include "table/table_json.h"

struct TableInput {
  std::string table;  // the table's name
  std::string file;   // where its rows came from
  TableJson rows;
};

// Every error the registry load reports for the file, each naming the input it concerns; empty
// when the registry takes the file.
std::vector<std::string> RegistryErrors(const core::Bytes& file, const std::vector<TableInput>& inputs);
