// The dev server's stream logic fed hostile client bytes: a real loopback connection per input,
// the input written in one piece and the client's side shut for sending, the server run until
// it has dealt with everything (bounded in time).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <system_error>
#include <utility>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/error.hpp>

#include "devserver/server_connection.h"
#include "devserver/stream_handler.h"
#include "devserver/stream_server.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static asio::io_context io;
  static asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));

  devserver::StreamServer server(devserver::DevServerOptions{}, devserver::HandlerByName("echo"));
  asio::ip::tcp::socket client(io);
  asio::ip::tcp::socket accepted(io);
  // libFuzzer's timer signal may interrupt the blocking calls: they are simply made again.
  std::error_code error;
  do {
    client.close();
    client.connect(acceptor.local_endpoint(), error);
  } while (error == asio::error::interrupted);
  if (error) throw std::system_error(error, "connect");
  do acceptor.accept(accepted, error);
  while (error == asio::error::interrupted);
  if (error) throw std::system_error(error, "accept");
  auto connection = std::make_shared<devserver::ServerConnection>(std::move(accepted), 1);
  server.OnAccepted(connection);
  for (std::size_t sent = 0; sent < size;) {
    sent += client.write_some(asio::buffer(data + sent, size - sent), error);
    if (error && error != asio::error::interrupted) throw std::system_error(error, "write");
  }
  client.shutdown(asio::ip::tcp::socket::shutdown_send);
  io.restart();
  io.run_for(std::chrono::seconds(2));
  server.CloseAll();
  io.restart();
  io.poll();
  return 0;
}
