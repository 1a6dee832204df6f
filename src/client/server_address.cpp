/*
 * Converts between "HOST:PORT" text and a numeric address with its port. IPv6 hosts are bracketed
 * in both directions, so what ToString writes for a nonzero port can be parsed again.
 */
#include "client/server_address.h"

#include <charconv>
#include <stdexcept>
#include <system_error>

namespace client {

std::string ServerAddress::ToString() const {
  const std::string host = address.to_string();
  return (address.is_v6() ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

ServerAddress ParseServerAddress(std::string_view text) {
  // The last colon splits off the port: "[::1]:4000" gives "[::1]" and "4000".
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) throw std::invalid_argument("\"" + std::string(text) + "\" has no :PORT");
  std::string_view host = text.substr(0, colon);
  const std::string_view portText = text.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  } else if (host.find(':') != std::string_view::npos) {
    // Without brackets "::1:4000" could be an address with a port or one longer address, so it is
    // refused.
    throw std::invalid_argument("write the IPv6 address of \"" + std::string(text) + "\" in brackets: [ADDRESS]:PORT");
  }

  // Wider than 16 bits so that 70000 is seen as out of range instead of wrapping to 4464.
  unsigned port = 0;
  const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
  if (ec != std::errc() || end != portText.data() + portText.size() || port == 0 || port > 65535) {
    throw std::invalid_argument("\"" + std::string(portText) + "\" is not a port (1 to 65535)");
  }
  std::error_code error;
  const asio::ip::address address = asio::ip::make_address(std::string(host), error);
  if (error) throw std::invalid_argument("\"" + std::string(host) + "\" is not a numeric IPv4 or IPv6 address");
  return ServerAddress{address, static_cast<std::uint16_t>(port)};
}

}  // namespace client
