// Small readers for the number texts of design tables, independent of the process locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The text without leading and trailing ASCII white space.
std::string_view TrimSpace(std::string_view text);

// A decimal int32 with optional surrounding white space and a leading sign ("+5", " -3 ").
std::optional<std::int32_t> ParseInt32Text(std::string_view text);
