// The one door between the scripts and the game server: a process-wide component that owns the
// transport (with the reconnecting encrypted stream inside) and, every 0.03 s of game time,
// hands what happened on the connection to the scripts' LuaDispatch and to the native
// OnConnected listeners, on the main thread.
//
// The application bytes are not framed or interpreted here: the scripts get the decrypted
// stream in arbitrary chunks. What LuaDispatch receives, per event:
//   connection up       true    (after OnConnected(true))
//   connection down     false   (after OnConnected(false))
//   resumption refused  nothing
//   bytes received      the bytes
// A failure while dispatching one event (no LuaDispatch assigned, or it throws) is logged at
// error level and the next event is dispatched. Reset drops the old transport with everything
// it had not delivered; a Reset from inside a dispatch ends that round at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <asio/ip/address.hpp>

#include "app/singleton_behaviour.h"
#include "core/bytes.h"
#include "core/event.h"
#include "network/event.h"
#include "network/transport.h"
#include "platform/engine/routine.h"

namespace Halvern {

class NetworkManager final : public SingletonBehaviour<NetworkManager> {
  ENGINE_OBJECT_TYPE(NetworkManager, engine::Component, "Halvern.NetworkManager")

 public:
  // Seconds of game time between two dispatch rounds.
  static constexpr float kDispatchInterval = 0.03f;

  // The argument of one LuaDispatch call: none, the connection state, or received bytes.
  using DispatchArgument = std::variant<std::monostate, bool, core::Bytes>;
  using DispatchFunction = std::function<void(const DispatchArgument&)>;

  // Raised with true when the connection comes up and false when it goes down.
  core::Event<bool> OnConnected;
  // The scripts' receiver of every network event; cleared by Reset.
  DispatchFunction LuaDispatch;

  // Replaces the transport (a session cannot be resumed across it), clears OnConnected and
  // LuaDispatch, and restarts the dispatch routine.
  void Reset();
  // Resolves the host (blocking) and connects to it. Throws std::out_of_range for a port outside
  // 1 to 65535 and std::runtime_error for a name that does not resolve; nothing changes then.
  void Connect(const std::string& host, std::int32_t port);
  // Connects again to the last address: resumes the session, or agrees a new one after a
  // refused resumption. Throws std::logic_error before the first Connect.
  void Reconnect();
  void Disconnect();
  // Bytes sent while the connection is down wait and leave after the next handshake.
  void Send(core::Bytes buff);

  // The first IPv6 address the name resolves to, else its first address. Throws
  // std::runtime_error when it does not resolve.
  static asio::ip::address GetIPAddress(const std::string& hostNameOrAddress);
  // The choice GetIPAddress makes among resolved addresses; throws std::runtime_error for none.
  static asio::ip::address ChooseAddress(const std::vector<asio::ip::address>& addresses);

  // Delivers one event to OnConnected and LuaDispatch (see above); throws what they throw.
  void DispatchEvent(const Event& ev);

 protected:
  void OnAwake() override;
  void OnSingletonDestroy() override;

 private:
  engine::Routine DispatchRoutine(float interval);
  void CallDispatch(const DispatchArgument& argument);
  Transport& CurrentTransport();

  std::unique_ptr<Transport> transport_;
  asio::ip::address addr_;
  std::uint16_t port_ = 0;
  bool hasAddress_ = false;
  // Changes with every Reset, so a dispatch round notices that its transport is gone.
  std::uint64_t generation_ = 0;
};

}  // namespace Halvern
