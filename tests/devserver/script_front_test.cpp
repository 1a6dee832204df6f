// Scripts talking to the dev server through the network front, in a VM of the binding layer:
// the frames are stepped here, the calls and checks are Lua.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "devserver/dev_server.h"
#include "network/bindings.h"
#include "network/network_manager.h"
#include "platform/engine/app.h"
#include "platform/lua/binding.h"
#include "stream_test_support.h"

namespace streamtest {
namespace {

using Halvern::NetworkManager;

// Records every LuaDispatch call and OnConnected raise as one line of `seen`.
constexpr const char* kRecorder = R"(
  nm = Halvern.NetworkManager.Instance
  seen, received = {}, {}
  nm.OnConnected:Add(function(up) seen[#seen + 1] = 'OnConnected ' .. tostring(up) end)
  nm.LuaDispatch = function(...)
    local count, value = select('#', ...), ...
    if count == 0 then seen[#seen + 1] = 'no argument'
    elseif type(value) == 'string' then received[#received + 1] = value
    else seen[#seen + 1] = tostring(value) end
  end
  function Seen() return table.concat(seen, ' | ') end
  function Received() return table.concat(received) end
)";

class ScriptFrontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { engine::lua::Registry::Global().Use("network", Halvern::RegisterNetworkBindings); }

  ScriptFrontTest() : manager_(*NetworkManager::Instance()) {
    engine::App::SetTimeScale(1);
    manager_.Reset();
  }
  ~ScriptFrontTest() override { manager_.Reset(); }

  void StartServer(devserver::DevServerOptions options) {
    options.maxSeconds = 60;
    server_ = std::make_unique<devserver::DevServer>(options);
    server_->Start();
    vm_.Globals().Set("port", static_cast<lua_Integer>(server_->Port()));
    vm_.DoString(kRecorder);
  }

  std::string Lua(const std::string& expression) { return vm_.DoString("return " + expression).at(0).As<std::string>(); }

  // Runs frames of one dispatch interval until the Lua expression is true (real time bounded).
  bool FramesUntil(const std::string& condition) {
    return Eventually([&] {
      engine::App::Frame(NetworkManager::kDispatchInterval);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return vm_.DoString("return " + condition).at(0).As<bool>();
    });
  }

  NetworkManager& manager_;
  engine::lua::Vm vm_;
  std::unique_ptr<devserver::DevServer> server_;
};

TEST_F(ScriptFrontTest, AScriptConnectsSendsBytesWithZerosAndHearsThemBack) {
  StartServer({});
  // Sent before the connection is up: it waits for the handshake.
  vm_.DoString("nm:Send('one\\0') nm:Connect('127.0.0.1', port)");
  ASSERT_TRUE(FramesUntil("#seen >= 2")) << Lua("Seen()");
  EXPECT_EQ(Lua("Seen()"), "OnConnected true | true");
  vm_.DoString("nm:Send('\\0two\\255')");
  ASSERT_TRUE(FramesUntil("Received() == 'one\\0\\0two\\255'")) << Lua("#Received()");

  vm_.DoString("nm:Disconnect()");
  ASSERT_TRUE(FramesUntil("#seen >= 4")) << Lua("Seen()");
  EXPECT_EQ(Lua("Seen()"), "OnConnected true | true | OnConnected false | false");
  // Back on the same session: the stream carries on.
  vm_.DoString("nm:Send('three') nm:Reconnect()");
  ASSERT_TRUE(FramesUntil("Received():sub(-5) == 'three'")) << Lua("Received()");
  EXPECT_EQ(server_->Snapshot().resumed, 1u);
}

TEST_F(ScriptFrontTest, ARefusedResumptionIsACallWithoutArguments) {
  devserver::DevServerOptions options;
  options.reuseStatus = 201;
  StartServer(options);
  vm_.DoString("nm:Connect('127.0.0.1', port)");
  ASSERT_TRUE(FramesUntil("#seen >= 2")) << Lua("Seen()");
  // The echo proves the new session is agreed: only then is the next connection a resumption.
  vm_.DoString("nm:Send('x')");
  ASSERT_TRUE(FramesUntil("Received() == 'x'")) << Lua("Received()");
  vm_.DoString("nm:Disconnect()");
  ASSERT_TRUE(FramesUntil("#seen >= 4")) << Lua("Seen()");
  vm_.DoString("nm:Reconnect()");
  ASSERT_TRUE(FramesUntil("Seen():find('no argument') ~= nil")) << Lua("Seen()");
  // The refused resumption never counts as a connection: the script hears of the refusal, then
  // of the connection the server closes.
  ASSERT_TRUE(FramesUntil("#seen >= 6")) << Lua("Seen()");
  EXPECT_EQ(Lua("Seen()"), "OnConnected true | true | OnConnected false | false | no argument | OnConnected false | false");
}

TEST_F(ScriptFrontTest, AfterResetTheOldConnectionIsSilentAndLuaDispatchIsGone) {
  StartServer({});
  vm_.DoString("nm:Connect('127.0.0.1', port)");
  ASSERT_TRUE(FramesUntil("#seen >= 2")) << Lua("Seen()");
  // The echo is waiting in the old transport when the script resets the front.
  vm_.DoString("nm:Send('late')");
  ASSERT_TRUE(Eventually([&] {
    const auto sessions = server_->Snapshot().sessions;
    return sessions.size() == 1 && sessions[0].sent == 4;
  }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  vm_.DoString("nm:Reset()");
  EXPECT_EQ(Lua("tostring(nm.LuaDispatch)"), "nil");
  for (int i = 0; i < 20; ++i) engine::App::Frame(NetworkManager::kDispatchInterval);
  EXPECT_EQ(Lua("Seen()"), "OnConnected true | true");
  EXPECT_EQ(Lua("Received()"), "");
}

}  // namespace
}  // namespace streamtest
