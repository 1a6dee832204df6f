// The network front as scripts see it: Halvern.NetworkManager (Instance, Connect, Reconnect,
// Disconnect, Send, Reset, the static GetIPAddress, the OnConnected event and the LuaDispatch
// property), the event record Halvern.Event with Halvern.Event.Type, Halvern.HandshakeType, the
// resend buffer Halvern.RingBuffer and the stream's digests Halvern.TarvitProtocol.Hash and
// HMAC. Bytes are Lua strings both ways.
//
// A function assigned to LuaDispatch is called with no argument (resumption refused), a
// boolean (connection up or down) or a string (received bytes); reading the property gives the
// same function back. The transport, the connections and the key agreement stay native: a
// script reaches the game server only through the front.
//
// Run it once per process, before the VM that should see it is created:
//   engine::lua::Registry::Global().Use("network", Halvern::RegisterNetworkBindings);
#pragma once

#include "platform/lua/type_binding.h"

namespace Halvern {

void RegisterNetworkBindings(engine::lua::Registry& registry);

}  // namespace Halvern
