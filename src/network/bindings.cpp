/*
 * Exposes the network classes to scripts, in three groups run by RegisterNetworkBindings: the
 * manager, the event records, and the stream buffer with the protocol's hash functions. Most
 * members are bound directly. LuaDispatch needs conversion both ways, since natively it takes a
 * variant while scripts pass nil, a boolean or a string; ScriptDispatch, ToDispatchArgument,
 * ReadDispatch and WriteDispatch handle this together.
 */
#include "network/bindings.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/bytes.h"
#include "network/event.h"
#include "network/handshake_type.h"
#include "network/network_manager.h"
#include "network/ring_buffer.h"
#include "network/tarvit_protocol.h"
#include "platform/lua/binding.h"

namespace Halvern {

namespace {

namespace lua = engine::lua;

using DispatchArgument = NetworkManager::DispatchArgument;

// A script function behind LuaDispatch: called with nothing, the connection state or the bytes.
struct ScriptDispatch {
  // Kept as a named member so that ReadDispatch can take the original function out again.
  lua::ScriptFunction function;

  void operator()(const DispatchArgument& argument) const {
    std::visit(
        [this](const auto& value) {
          // The empty alternative becomes a call with no arguments, not a call with nil; the other
          // alternatives are passed as the single argument.
          if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::monostate>) {
            function.Call();
          } else {
            function.Call(value);
          }
        },
        argument);
  }
};

// The script's view of a LuaDispatch set natively: nil, a boolean or a string, as it would be called.
using NativeDispatch = std::function<void(lua::Variant)>;

// The reverse of ScriptDispatch, for a script that calls a native dispatch. A string becomes
// bytes, and kinds without a matching alternative, such as numbers, throw.
DispatchArgument ToDispatchArgument(const lua::Variant& value) {
  switch (value.GetKind()) {
    case lua::Variant::Kind::Nil:
      return std::monostate{};
    case lua::Variant::Kind::Boolean:
      return value.As<bool>();
    case lua::Variant::Kind::String:
      return core::ToBytes(*value.String());
    default:
      throw std::invalid_argument("LuaDispatch takes nothing, a boolean or a string");
  }
}

// Reading LuaDispatch gives nil, the script function that was assigned (the binding layer
// pushes a script callback back as its function), or a callable for a native one.
NativeDispatch ReadDispatch(const NetworkManager& manager) {
  if (!manager.LuaDispatch) return nullptr;
  // target finds the callable only if the stored type is exactly ScriptDispatch. WriteDispatch
  // must therefore store that type itself; wrapped in a lambda, it would be taken for a native
  // dispatch.
  if (const auto* script = manager.LuaDispatch.target<ScriptDispatch>()) {
    return lua::ScriptCallback<void, lua::Variant>{script->function};
  }
  // Captures a copy of the dispatch, so the callable a script has read keeps working after
  // LuaDispatch is replaced or cleared.
  return NativeDispatch([dispatch = manager.LuaDispatch](const lua::Variant& value) { dispatch(ToDispatchArgument(value)); });
}

// Assigning nil arrives as an empty optional and clears the dispatch, which ReadDispatch then
// reports as nil.
void WriteDispatch(NetworkManager& manager, std::optional<lua::ScriptFunction> function) {
  if (function.has_value()) {
    manager.LuaDispatch = ScriptDispatch{std::move(*function)};
  } else {
    manager.LuaDispatch = nullptr;
  }
}

// The strings are the names scripts use, so renaming a C++ member leaves scripts working as long
// as its string stays. GetIPAddress is wrapped to hand scripts the address as text.
void RegisterFront(lua::Registry& registry) {
  registry.Class<NetworkManager>("Halvern.NetworkManager")
      .Base<engine::Component>()
      .StaticProperty("Instance", &NetworkManager::Instance)
      .Constant("kDispatchInterval", NetworkManager::kDispatchInterval)
      .Event("OnConnected", &NetworkManager::OnConnected)
      .Property("LuaDispatch", ReadDispatch, WriteDispatch)
      .Method("Reset", &NetworkManager::Reset)
      .Method("Connect", &NetworkManager::Connect)
      .Method("Reconnect", &NetworkManager::Reconnect)
      .Method("Disconnect", &NetworkManager::Disconnect)
      .Method("Send", &NetworkManager::Send)
      .Method("DispatchEvent", &NetworkManager::DispatchEvent)
      .Static("GetIPAddress",
              [](const std::string& hostNameOrAddress) { return NetworkManager::GetIPAddress(hostNameOrAddress).to_string(); });
}

// Each enum value is listed by hand, so a new Event::Type or HandshakeType value stays unknown to
// scripts until it is added here.
void RegisterRecords(lua::Registry& registry) {
  registry.Value<Event>("Halvern.Event").Constructor<>().Field("type", &Event::type).Field("data", &Event::data);
  registry.Enum<Event::Type>("Halvern.Event.Type")
      .Value("kConnected", Event::Type::kConnected)
      .Value("kDisconnected", Event::Type::kDisconnected)
      .Value("kReuseFailed", Event::Type::kReuseFailed)
      .Value("kReadCompleted", Event::Type::kReadCompleted)
      .Value("kWriteCompleted", Event::Type::kWriteCompleted);
  registry.Enum<HandshakeType>("Halvern.HandshakeType")
      .Value("kNew", HandshakeType::kNew)
      .Value("kReuse", HandshakeType::kReuse);
}

// Copies the digest into Bytes, the type these bindings use for binary data.
core::Bytes DigestBytes(const TarvitProtocol::Digest& digest) { return core::Bytes(digest.begin(), digest.end()); }

void RegisterStreamPieces(lua::Registry& registry) {
  registry.Class<RingBuffer>("Halvern.RingBuffer")
      .Constructor([](std::size_t capa) { return std::make_shared<RingBuffer>(capa); })
      .Method("Write", [](RingBuffer& ring, const core::Bytes& buff) { ring.Write(buff); })
      .Method("Write", [](RingBuffer& ring, const core::Bytes& buff, std::size_t offset, std::size_t count) {
        ring.Write(buff, offset, count);
      })
      .Method("Length", &RingBuffer::Length)
      .Method("Capacity", &RingBuffer::Capacity)
      .Method("Read", &RingBuffer::Read)
      .Method("Clear", &RingBuffer::Clear);

  registry.Class<TarvitProtocol>("Halvern.TarvitProtocol")
      .Static("Hash", [](const core::Bytes& buff) { return DigestBytes(TarvitProtocol::Hash(buff)); })
      .Static("HMAC", [](const core::Bytes& x, const core::Bytes& y) {
        // The spans below have a fixed extent of 8 and are built from bare pointers, so nothing
        // later would notice a shorter string; 7 bytes would be read past the end. Longer strings
        // are refused rather than cut.
        if (x.size() != 8 || y.size() != 8) throw std::invalid_argument("HMAC takes two strings of 8 bytes");
        return DigestBytes(TarvitProtocol::HMAC(std::span<const std::uint8_t, 8>(x.data(), 8),
                                                std::span<const std::uint8_t, 8>(y.data(), 8)));
      });
}

}  // namespace

void RegisterNetworkBindings(lua::Registry& registry) {
  RegisterFront(registry);
  RegisterRecords(registry);
  RegisterStreamPieces(registry);
}

}  // namespace Halvern
