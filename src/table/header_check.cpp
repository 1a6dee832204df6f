/*
 * Turns a header check result into its enumerator's name, with a fixed fallback text for numbers
 * outside the enumeration.
 */
#include "table/header_check.h"

std::string_view HeaderCheckName(HeaderCheck check) {
  switch (check) {
    case HeaderCheck::Ok: return "Ok";
    case HeaderCheck::BadMagic: return "BadMagic";
    case HeaderCheck::BadVersion: return "BadVersion";
    case HeaderCheck::BadBuildId: return "BadBuildId";
    case HeaderCheck::BadDigest: return "BadDigest";
  }
  return "unknown header check";
}
