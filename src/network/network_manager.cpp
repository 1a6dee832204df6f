/*
 * Owns the transport and passes its events on from a routine that polls at a fixed interval.
 * Connect stores the resolved address and goes through Reconnect, which hands it to the current
 * transport. Each round of DispatchRoutine takes the waiting events and sends them one by one
 * through DispatchEvent to OnConnected and LuaDispatch. Reset swaps the transport and advances
 * generation_, by which a running round learns that its events are stale.
 */
#include "network/network_manager.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include "app/log.h"
#include "network/tarvit_protocol.h"

namespace Halvern {

void NetworkManager::OnAwake() { Reset(); }

void NetworkManager::OnSingletonDestroy() {
  if (transport_) transport_->Dispose();
  transport_.reset();
}

// Also run by OnAwake, so the first transport and routine come from here. Listeners and
// LuaDispatch must be assigned again after each call.
void NetworkManager::Reset() {
  if (transport_) transport_->Dispose();
  transport_.reset();
  ++generation_;
  OnConnected.Clear();
  LuaDispatch = nullptr;
  transport_ = std::make_unique<Transport>(TarvitProtocol::Factory());
  StopAllRoutines();
  StartRoutine(DispatchRoutine(kDispatchInterval));
}

void NetworkManager::Connect(const std::string& host, std::int32_t port) {
  if (port < 1 || port > 65535) {
    throw std::out_of_range("NetworkManager.Connect: port " + std::to_string(port) + " is not in 1 to 65535");
  }
  // Resolved before port_ and hasAddress_ are touched: if the lookup throws, the previous address
  // stays usable by Reconnect.
  addr_ = GetIPAddress(host);
  port_ = static_cast<std::uint16_t>(port);
  hasAddress_ = true;
  Reconnect();
}

// Uses the stored address without resolving the name again.
void NetworkManager::Reconnect() {
  if (!hasAddress_) throw std::logic_error("NetworkManager.Reconnect: no address yet; call Connect first");
  CurrentTransport().Connect(addr_, port_);
}

void NetworkManager::Disconnect() { CurrentTransport().Disconnect(); }

void NetworkManager::Send(core::Bytes buff) { CurrentTransport().Send(std::move(buff)); }

Transport& NetworkManager::CurrentTransport() {
  if (!transport_) throw std::logic_error("NetworkManager: the network front has been destroyed");
  return *transport_;
}

asio::ip::address NetworkManager::GetIPAddress(const std::string& hostNameOrAddress) {
  asio::io_context io;
  asio::ip::tcp::resolver resolver(io);
  std::error_code ec;
  // No address-configuration filter: a loopback-only machine still resolves its IPv6 names.
  const auto results = resolver.resolve(hostNameOrAddress, "", asio::ip::resolver_base::flags(), ec);
  if (ec) throw std::runtime_error("GetIPAddress: cannot resolve \"" + hostNameOrAddress + "\": " + ec.message());
  std::vector<asio::ip::address> addresses;
  for (const auto& entry : results) addresses.push_back(entry.endpoint().address());
  return ChooseAddress(addresses);
}

asio::ip::address NetworkManager::ChooseAddress(const std::vector<asio::ip::address>& addresses) {
  if (addresses.empty()) throw std::runtime_error("GetIPAddress: the name has no address");
  // The resolver's order decides among several: for IPv4 A, IPv6 B, IPv6 C the result is B.
  for (const auto& address : addresses) {
    if (address.is_v6()) return address;
  }
  return addresses.front();
}

engine::Routine NetworkManager::DispatchRoutine(float interval) {
  // One wait object, awaited again every round.
  engine::RoutineWait wait = engine::WaitSeconds(interval);
  for (;;) {
    co_await wait;
    // The transport is null once the singleton is destroyed; the routine then just waits for
    // another round.
    if (!transport_) continue;
    auto events = transport_->GetEventList();
    if (!events) continue;
    // Compared before each event. If the second of five events calls Reset, the count moves from 4
    // to 5, say, and the last three are dropped.
    const std::uint64_t generation = generation_;
    for (const Event& ev : *events) {
      // A Reset while dispatching: nothing more of the old connection reaches anyone.
      if (generation != generation_) break;
      // Caught per event, so an exception neither ends the routine nor costs the rest of the
      // batch.
      try {
        DispatchEvent(ev);
      } catch (const std::exception& e) {
        Log::Error("[NetworkManager] DispatchEvent", e.what());
      } catch (...) {
        Log::Error("[NetworkManager] DispatchEvent", "unknown error");
      }
    }
  }
}

void NetworkManager::DispatchEvent(const Event& ev) {
  switch (ev.type) {
    case Event::Type::kConnected:
    case Event::Type::kDisconnected: {
      const bool up = ev.type == Event::Type::kConnected;
      // Native listeners come first; if Raise throws, the script is not called for this event.
      OnConnected.Raise(up);
      CallDispatch(up);
      break;
    }
    case Event::Type::kReuseFailed:
      CallDispatch(std::monostate{});
      break;
    case Event::Type::kReadCompleted:
      CallDispatch(ev.data);
      break;
    // Completed writes are not passed to the scripts.
    case Event::Type::kWriteCompleted:
      break;
  }
}

void NetworkManager::CallDispatch(const DispatchArgument& argument) {
  if (!LuaDispatch) throw std::runtime_error("LuaDispatch is not assigned");
  // A copy: the function may Reset the front, which clears LuaDispatch while it runs.
  const DispatchFunction dispatch = LuaDispatch;
  dispatch(argument);
}

}  // namespace Halvern
