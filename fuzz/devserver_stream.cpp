// The dev server's stream logic fed hostile client bytes: a real loopback connection per input,
// the input written in one piece and the client's side shut for sending, the server run until
// it has dealt with everything (bounded in time).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>

#include "devserver/server_connection.h"
#include "devserver/stream_handler.h"
#include "devserver/stream_server.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static asio::io_context io;
  static asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));

  devserver::StreamServer server(devserver::DevServerOptions{}, devserver::HandlerByName("echo"));
  asio::ip::tcp::socket client(io);
  client.connect(acceptor.local_endpoint());
  auto connection = std::make_shared<devserver::ServerConnection>(acceptor.accept(), 1);
  server.OnAccepted(connection);
  asio::write(client, asio::buffer(data, size));
  client.shutdown(asio::ip::tcp::socket::shutdown_send);
  io.restart();
  io.run_for(std::chrono::seconds(2));
  server.CloseAll();
  io.restart();
  io.poll();
  return 0;
}
