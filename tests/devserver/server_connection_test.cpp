// One dev server connection against a client that sends without reading: back-pressure keeps
// the connection's output queue bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>

#include "devserver/server_connection.h"

namespace {

using devserver::ServerConnection;

TEST(ServerConnectionTest, StopsReadingWhileItsOutputQueueIsAboveTheLimit) {
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  std::shared_ptr<ServerConnection> connection;
  std::atomic<std::size_t> mostQueued{0};
  constexpr std::size_t kAnswerFactor = 4;  // the handler answers four bytes for each one read
  acceptor.async_accept([&](std::error_code ec, asio::ip::tcp::socket socket) {
    if (ec) return;
    connection = std::make_shared<ServerConnection>(std::move(socket), 1);
    connection->Start(
        [&](ServerConnection& c, std::span<const std::uint8_t> data) {
          c.Write(core::Bytes(data.size() * kAnswerFactor, 0x5a));
          mostQueued = std::max(mostQueued.load(), c.QueuedBytes());
        },
        [](ServerConnection&) {});
  });
  auto work = asio::make_work_guard(io);
  std::thread server([&] { io.run(); });

  // The client sends 32 MiB, or what it can in 3 s, and never reads.
  asio::io_context clientIo;
  asio::ip::tcp::socket client(clientIo);
  client.connect(acceptor.local_endpoint());
  client.non_blocking(true);
  const std::vector<std::uint8_t> block(64 * 1024, 1);
  std::size_t sent = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (sent < (32u << 20) && std::chrono::steady_clock::now() < until) {
    std::error_code ec;
    const std::size_t n = client.write_some(asio::buffer(block), ec);
    if (ec == asio::error::would_block) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } else {
      ASSERT_FALSE(ec) << ec.message();
      sent += n;
    }
  }

  asio::post(io, [&] {
    if (connection) connection->Close();
    acceptor.close();
    work.reset();
  });
  server.join();
  // One read's answer may go over the limit, nothing more.
  EXPECT_LE(mostQueued.load(), ServerConnection::kMaxQueuedBytes + kAnswerFactor * 16 * 1024);
  EXPECT_GT(mostQueued.load(), ServerConnection::kMaxQueuedBytes) << "the client never filled the queue (sent " << sent << ")";
}

}  // namespace
