// The network front and the stream pieces as scripts see them, without a server: what a
// LuaDispatch function receives for each event, reading the property back, and the errors bad
// calls get.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "network/bindings.h"
#include "network/event.h"
#include "network/network_manager.h"
#include "platform/engine/app.h"
#include "platform/lua/binding.h"

namespace {

using Halvern::NetworkManager;

// Drives the network manager from an embedded Lua VM in both directions: natively dispatched
// events must arrive in a script function, and script calls must reach the native objects or raise
// a readable error. The manager is one shared instance while each test has its own VM, so the
// fixture resets the manager on both sides of a test. Scripts hand results back as strings, or
// through globals such as `seen` that persist between chunks run in the same VM.
class NetworkBindingsTest : public ::testing::Test {
 protected:
  // Runs once, before the first fixture object and therefore before any `vm_` is constructed.
  static void SetUpTestSuite() { engine::lua::Registry::Global().Use("network", Halvern::RegisterNetworkBindings); }

  NetworkBindingsTest() : manager_(*NetworkManager::Instance()) { manager_.Reset(); }
  // The destructor body runs before members are destroyed, so this reset happens while `vm_` is
  // still alive. Script functions stored in the manager belong to that VM.
  ~NetworkBindingsTest() override { manager_.Reset(); }

  // Only the first returned value is used and it is read as a string, which is why the scripts
  // wrap booleans in tostring and lists in table.concat.
  std::string RunText(const std::string& code) { return vm_.DoString(code).at(0).As<std::string>(); }

  // The message of the error the code raises, or "no error".
  std::string ErrorOf(const std::string& code) {
    // Only script errors become text; any other exception type leaves the helper and fails the
    // test.
    try {
      vm_.DoString(code);
    } catch (const engine::lua::ScriptError& error) {
      return error.Message();
    }
    return "no error";
  }

  NetworkManager& manager_;
  engine::lua::Vm vm_;
};

// Installs a script LuaDispatch and OnConnected listener that write one line each into `seen`.
constexpr const char* kRecorder = R"(
  local nm = Halvern.NetworkManager.Instance
  seen = {}
  nm.OnConnected:Add(function(up) seen[#seen + 1] = 'OnConnected ' .. tostring(up) end)
  dispatch = function(...)
    local count, value = select('#', ...), ...
    if count == 0 then seen[#seen + 1] = 'no argument'
    elseif type(value) == 'string' then seen[#seen + 1] = 'bytes ' .. value:gsub('%z', '<0>')
    else seen[#seen + 1] = type(value) .. ' ' .. tostring(value) end
  end
  nm.LuaDispatch = dispatch
)";

TEST_F(NetworkBindingsTest, EachEventReachesTheScriptFunctionAsItsOwnKindOfValue) {
  // The recorder counts arguments with select('#', ...), which tells a call without arguments from
  // a call that passes nil.
  vm_.DoString(kRecorder);
  using Type = Halvern::Event::Type;
  // The explicit length 3 keeps the bytes after the NUL, where a plain literal would end at "a".
  const std::vector<Halvern::Event> events = {
      {Type::kConnected, {}}, {Type::kReadCompleted, core::ToBytes(std::string("a\0b", 3))},
      {Type::kReuseFailed, {}}, {Type::kDisconnected, {}}, {Type::kReadCompleted, {}}};
  for (const auto& ev : events) manager_.DispatchEvent(ev);
  // A connection event yields two lines, the OnConnected listener's first and then the LuaDispatch
  // one. The final read is empty and still arrives, as an empty string after "bytes ".
  EXPECT_EQ(RunText("return table.concat(seen, ' | ')"),
            "OnConnected true | boolean true | bytes a<0>b | no argument | OnConnected false | boolean false | bytes ");

  // The same through the script interface: an event record built by a script.
  EXPECT_EQ(RunText(R"(
    seen = {}
    local ev = Halvern.Event()
    ev.type = Halvern.Event.Type.kReadCompleted
    ev.data = '\0\255'
    Halvern.NetworkManager.Instance:DispatchEvent(ev)
    return seen[1])"),
            "bytes <0>\xFF");
}

TEST_F(NetworkBindingsTest, LuaDispatchReadsBackAsTheFunctionOrANativeCallable) {
  vm_.DoString(kRecorder);
  // Lua compares functions by identity, so the getter has to return the very function that was
  // assigned, not a new wrapper around it.
  EXPECT_EQ(RunText("return tostring(Halvern.NetworkManager.Instance.LuaDispatch == dispatch)"), "true");
  vm_.DoString("Halvern.NetworkManager.Instance.LuaDispatch = nil");
  EXPECT_FALSE(manager_.LuaDispatch);
  EXPECT_EQ(RunText("return tostring(Halvern.NetworkManager.Instance.LuaDispatch)"), "nil");

  // Set natively, the property is a callable that takes what a script function would get.
  std::vector<std::string> calls;
  // Exactly one of the three tests matches, since a variant holds one alternative at a time.
  // `calls` is captured by reference, so the callable must not be invoked after the test body
  // ends.
  manager_.LuaDispatch = [&calls](const NetworkManager::DispatchArgument& argument) {
    if (std::holds_alternative<std::monostate>(argument)) calls.push_back("none");
    if (const bool* up = std::get_if<bool>(&argument)) calls.push_back(*up ? "up" : "down");
    if (const auto* bytes = std::get_if<core::Bytes>(&argument)) calls.push_back(std::string(bytes->begin(), bytes->end()));
  };
  // pcall keeps the expected error inside the script. A failed assert instead raises out of
  // DoString and fails the test.
  vm_.DoString(R"(
    local native = Halvern.NetworkManager.Instance.LuaDispatch
    native()
    native(false)
    native('x\0y')
    local ok, message = pcall(native, {})
    assert(not ok and message:find('nothing, a boolean or a string'), tostring(message))
  )");
  // Three entries for four calls: the table argument is rejected before the native function runs.
  EXPECT_EQ(calls, (std::vector<std::string>{"none", "down", std::string("x\0y", 3)}));
}

TEST_F(NetworkBindingsTest, BadCallsRaiseErrorsWithTheNativeMessage) {
  struct Case {
    const char* code;
    const char* message;
  };
  // Order matters around LuaDispatch: assigning 42 must fail and leave the property unset, because
  // the later DispatchEvent case expects it to be unassigned. The partial write asks for 5 bytes
  // from offset 2 of a 3-byte string, which ends at 7.
  const Case cases[] = {
      {"Halvern.NetworkManager.Instance:Connect('127.0.0.1', 70000)", "port 70000 is not in 1 to 65535"},
      {"Halvern.NetworkManager.Instance:Connect('127.0.0.1', 1.5)", "no integer representation"},
      {"Halvern.NetworkManager.Instance:Reconnect()", "call Connect first"},
      {"Halvern.NetworkManager.Instance:Send({})", "string"},
      {"Halvern.NetworkManager.Instance.LuaDispatch = 42", "function"},
      {"Halvern.NetworkManager.GetIPAddress('no-such-host.invalid')", "cannot resolve \"no-such-host.invalid\""},
      {"Halvern.NetworkManager.Instance:DispatchEvent(Halvern.Event())", "LuaDispatch is not assigned"},
      {"Halvern.NetworkManager.kDispatchInterval = 1", "read-only"},
      {"Halvern.RingBuffer(0)", "capacity"},
      {"Halvern.RingBuffer(-1)", "out of range"},
      {"Halvern.RingBuffer(8):Write('abc', 2, 5)", "out"},
      {"Halvern.TarvitProtocol.HMAC('12345678', 'short')", "two strings of 8 bytes"},
  };
  // Messages are matched as substrings, so text added around them is accepted. "no error" contains
  // none of the expected texts, so a call that raises nothing fails too. The second ErrorOf call
  // runs only when the check fails.
  for (const Case& c : cases) {
    EXPECT_NE(ErrorOf(c.code).find(c.message), std::string::npos) << c.code << " raised: " << ErrorOf(c.code);
  }
  EXPECT_EQ(RunText("return Halvern.NetworkManager.GetIPAddress('::1')"), "::1");
}

TEST_F(NetworkBindingsTest, StreamPiecesWorkOnByteStrings) {
  EXPECT_EQ(RunText("return Halvern.TarvitProtocol.Hash('abc')"), "\x8B\x5C\x88\x0B\xA1\x17\x9B\x1A");
  // Offsets are zero-based, unlike Lua string positions: offset 2 and length 6 select "678901". Of
  // the 11 bytes written, the ring keeps "45678901", and the newest 7 are "5678901".
  EXPECT_EQ(RunText(R"(
    local ring = Halvern.RingBuffer(8)
    ring:Write('12345')
    ring:Write('xx678901', 2, 6)
    assert(ring:Length() == 8 and ring:Capacity() == 8 and ring:Read(9) == nil)
    return ring:Read(7))"),
            "5678901");
  // Scripts see these enumerators as plain numbers, so reordering the native enums would change
  // what scripts get.
  EXPECT_EQ(RunText(R"(
    local t, h = Halvern.Event.Type, Halvern.HandshakeType
    return table.concat({t.kConnected, t.kDisconnected, t.kReuseFailed, t.kReadCompleted, t.kWriteCompleted,
                         h.kNew, h.kReuse}, ','))"),
            "0,1,2,3,4,0,1");
}

}  // namespace
