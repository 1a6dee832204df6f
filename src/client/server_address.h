// Where the game server listens: a numeric IPv4 or IPv6 address and a port, written
// "127.0.0.1:4000" or "[::1]:4000" on the command line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <asio/ip/address.hpp>

namespace client {

struct ServerAddress {
  asio::ip::address address;
  std::uint16_t port = 0;

  std::string ToString() const;
};

// Throws std::invalid_argument saying what is wrong: no port, a port outside 1..65535, or an
// address that is not numeric (names are not looked up).
ServerAddress ParseServerAddress(std::string_view text);

}  // namespace client
