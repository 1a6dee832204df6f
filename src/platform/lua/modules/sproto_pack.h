// The zero-packing transform of sproto messages. The input is taken in 8-byte groups (the last
// one padded with zeros); a group becomes a tag byte whose bit i says byte i is not zero,
// followed by its non-zero bytes. A group without zeros starts a raw run instead: 0xFF, a count
// N, then N + 1 groups copied as they are; the run goes on through groups with at most two
// zeros, up to 256 groups. Unpacking yields the padded length (a multiple of 8).
#pragma once

#include <string>
#include <string_view>

namespace engine::lua {

std::string SprotoPack(std::string_view message);
// Throws core::FormatError for a truncated stream.
std::string SprotoUnpack(std::string_view packed);

}  // namespace engine::lua
