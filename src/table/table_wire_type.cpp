/*
 * Turns a wire type into its name. The switch has no default, so a value outside the enumerators,
 * such as 11 cast from a tag's upper half, falls through to the text after it.
 */
#include "table/table_wire_type.h"

std::string_view TableWireTypeName(TableWireType wire) {
  switch (wire) {
    case TableWireType::None: return "None";
    case TableWireType::Int32: return "Int32";
    case TableWireType::Int64: return "Int64";
    case TableWireType::UInt32: return "UInt32";
    case TableWireType::UInt64: return "UInt64";
    case TableWireType::Float: return "Float";
    case TableWireType::String: return "String";
    case TableWireType::Bool: return "Bool";
    case TableWireType::Enum: return "Enum";
    case TableWireType::Struct: return "Struct";
    case TableWireType::TableRow: return "TableRow";
  }
  return "unknown wire type";
}
