// A TCP server on a loopback address with a port chosen by the system. Its sockets run on one
// thread of its own; each accepted connection becomes a Peer that records what it receives.
// Peers must not outlive their server (declare the server first).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

namespace nettest {

using std::chrono::milliseconds;
inline constexpr milliseconds kWait{10000};

class LoopbackServer {
 public:
  struct Options {
    // SO_RCVBUF of the accepted sockets; 0 keeps the system's.
    int receiveBufferSize = 0;
    // When false a peer reads nothing until StartReading.
    bool readOnAccept = true;
  };

  class Peer {
   public:
    std::string Received() const;
    // Waits until at least size bytes arrived.
    bool WaitReceived(std::size_t size, milliseconds timeout = kWait) const;
    // Waits until the client's side closed (end of stream or error).
    bool WaitClosed(milliseconds timeout = kWait) const;
    void StartReading();
    void Write(std::string data);
    // Closes the server's side.
    void Close();

   private:
    friend class LoopbackServer;
    Peer(asio::ip::tcp::socket socket, std::atomic<std::size_t>& closedPeers);
    void ReadSome(const std::shared_ptr<Peer>& self);
    void MarkClosed();

    asio::ip::tcp::socket socket_;
    std::atomic<std::size_t>& closedPeers_;
    std::vector<char> buffer_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::string received_;
    bool closed_ = false;
  };

  explicit LoopbackServer(const asio::ip::address& address, Options options);
  explicit LoopbackServer(const asio::ip::address& address) : LoopbackServer(address, Options{}) {}
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  const asio::ip::address& Address() const { return address_; }
  std::uint16_t Port() const { return port_; }
  // The index-th accepted connection (from 0), or null if it does not come in time.
  std::shared_ptr<Peer> WaitPeer(std::size_t index, milliseconds timeout = kWait);
  std::vector<std::shared_ptr<Peer>> Peers() const;
  std::size_t AcceptedPeers() const;
  std::size_t OpenPeers() const;

 private:
  void Accept();

  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_;
  asio::ip::address address_;
  std::uint16_t port_ = 0;
  Options options_;
  mutable std::mutex mutex_;
  std::condition_variable accepted_;
  std::vector<std::shared_ptr<Peer>> peers_;
  std::atomic<std::size_t> closedPeers_{0};
  std::thread thread_;
};

// Whether this machine can listen on the IPv6 loopback address.
bool Ipv6LoopbackAvailable();

// A port on the address that nothing listens on (bound once by the system, then released).
std::uint16_t ClosedPort(const asio::ip::address& address);

}  // namespace nettest
