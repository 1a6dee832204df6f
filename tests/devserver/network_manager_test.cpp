// The network front on the headless engine against the dev server: dispatch rounds in game time,
// the order of what scripts and native listeners see, failures inside dispatch, and Reset.
// The front is a process-wide singleton: every test starts with Reset and never destroys it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "app/log.h"
#include "devserver/dev_server.h"
#include "network/network_manager.h"
#include "platform/engine/app.h"
#include "stream_test_support.h"

namespace streamtest {
namespace {

using Halvern::NetworkManager;

// What reached the scripts, one entry per call: "up", "down", "reuse failed" or the bytes.
struct Calls {
  std::vector<std::string> list;
  // Joins the chunks because a stream may be split over any number of calls. Tests that compare
  // this text do not depend on where the splits fall.
  std::string Bytes() const {
    std::string text;
    for (const auto& call : list) {
      if (call.starts_with("bytes:")) text += call.substr(6);
    }
    return text;
  }
};

// The returned function keeps a reference, so the Calls object must outlive its last call. Tests
// that pass a local one run no more frames after it is gone, and TearDown resets the manager.
NetworkManager::DispatchFunction Recorder(Calls& calls) {
  return [&calls](const NetworkManager::DispatchArgument& argument) {
    if (std::holds_alternative<std::monostate>(argument)) {
      calls.list.push_back("reuse failed");
    } else if (const bool* up = std::get_if<bool>(&argument)) {
      calls.list.push_back(*up ? "up" : "down");
    } else {
      const auto& bytes = std::get<core::Bytes>(argument);
      calls.list.push_back("bytes:" + std::string(bytes.begin(), bytes.end()));
    }
  };
}

class RecordedErrors : public Halvern::Logger {
 public:
  // Messages may come from threads other than the test's, hence the lock. Lower levels are dropped
  // so that tests can count errors exactly.
  void WriteLog(Halvern::LogLevel level, const std::string& message) override {
    std::lock_guard lock(mutex);
    if (level == Halvern::LogLevel::Error) lines.push_back(message);
  }
  std::mutex mutex;
  std::vector<std::string> lines;
};

class NetworkManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The time scale belongs to the whole process, so it is set here rather than taken over from
    // whatever ran before.
    engine::App::SetTimeScale(1);
    manager_ = NetworkManager::Instance();
    ASSERT_NE(manager_, nullptr);
    // Reset also clears LuaDispatch, so the recorder has to be installed after it.
    manager_->Reset();
    manager_->LuaDispatch = Recorder(calls_);
    server_.Start();
  }

  void TearDown() override {
    // The manager outlives the fixture, while its dispatcher refers to calls_. Resetting here cuts
    // that link before the members are destroyed.
    manager_->Reset();
    engine::App::SetTimeScale(1);
  }

  void Connect() { manager_->Connect("127.0.0.1", server_.Port()); }

  // Waits until the server has sent this many stream bytes on its only session.
  bool ServerSent(std::int64_t bytes) {
    return Eventually([&] {
      // A fresh snapshot is taken on each try. The session count is tested before the index,
      // because the list is empty until a client has connected.
      const auto sessions = server_.Snapshot().sessions;
      return sessions.size() == 1 && sessions[0].sent == bytes;
    });
  }

  // Runs frames of one dispatch interval until pred holds (real time bounded).
  bool FramesUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout = kWait) {
    return Eventually([&] {
      // Game time moves only through these calls, one dispatch interval per try, so each try gives
      // the manager the chance of one round.
      engine::App::Frame(NetworkManager::kDispatchInterval);
      // Network traffic needs real time, which simulated frames do not provide.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return pred();
    }, timeout);
  }

  // Frames for a while, for checking that nothing arrives.
  void FramesFor(std::chrono::milliseconds time) {
    // The condition is never met, so frames run until the time is up, and the negative result is
    // of no interest.
    FramesUntil([] { return false; }, time);
  }

  devserver::DevServer server_{[] {
    devserver::DevServerOptions options;
    options.maxSeconds = 60;
    return options;
  }()};
  // Refers to the singleton, which the fixture does not own.
  NetworkManager* manager_ = nullptr;
  Calls calls_;
};

TEST_F(NetworkManagerTest, ConnectedListenersComeFirstThenScriptsGetTheStream) {
  std::vector<std::string> order;
  // Native listener and script dispatcher write to the same list, which makes their relative order
  // visible.
  manager_->OnConnected.Add([&](bool up) { order.push_back(up ? "native up" : "native down"); });
  manager_->LuaDispatch = [&](const NetworkManager::DispatchArgument& argument) {
    if (const bool* up = std::get_if<bool>(&argument)) order.push_back(*up ? "script up" : "script down");
    Recorder(calls_)(argument);
  };
  // Nothing is connected yet. The echo arriving later proves that the bytes were kept and sent
  // after connecting.
  manager_->Send(B("ping"));
  Connect();
  ASSERT_TRUE(FramesUntil([&] { return calls_.Bytes() == "ping"; }));
  EXPECT_EQ(order, (std::vector<std::string>{"native up", "script up"}));

  // Disconnect and come back: the same session carries on.
  manager_->Disconnect();
  ASSERT_TRUE(FramesUntil([&] { return order.size() == 4; }));
  EXPECT_EQ(order[2], "native down");
  EXPECT_EQ(order[3], "script down");
  // Queued while disconnected. Its echo and the resumed count of 1 together show that the old
  // session went on instead of a new one starting.
  manager_->Send(B(" pong"));
  manager_->Reconnect();
  ASSERT_TRUE(FramesUntil([&] { return calls_.Bytes() == "ping pong"; }));
  EXPECT_EQ(server_.Snapshot().resumed, 1u);
}

TEST_F(NetworkManagerTest, TwoChunksBetweenRoundsArriveAsTwoCallsInOrder) {
  Connect();
  ASSERT_TRUE(FramesUntil([&] { return !calls_.list.empty(); }));
  ASSERT_EQ(calls_.list, (std::vector<std::string>{"up"}));

  // No frames run meanwhile, so both chunks wait for the same round.
  server_.Broadcast(B("first"));
  // The pause keeps the two broadcasts from travelling as one chunk, which would arrive as a
  // single call.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  server_.Broadcast(B("second"));
  ASSERT_TRUE(ServerSent(11));
  // The server having sent all 11 bytes (5 + 6) does not mean the client has read them. This wait
  // gives it time to, still without a frame.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // One single frame has to deliver both chunks.
  engine::App::Frame(NetworkManager::kDispatchInterval);
  EXPECT_EQ(calls_.list, (std::vector<std::string>{"up", "bytes:first", "bytes:second"}));
}

TEST_F(NetworkManagerTest, EventsWaitWhileTheTimeScaleIsZero) {
  // Set before connecting, so that the connection event itself is held back too.
  engine::App::SetTimeScale(0);
  manager_->Send(B("held"));
  Connect();
  // The echo of 4 bytes shows that the network keeps working while game time stands still. Only
  // the dispatch waits.
  ASSERT_TRUE(ServerSent(4));
  FramesFor(std::chrono::milliseconds(300));
  EXPECT_TRUE(calls_.list.empty());
  engine::App::SetTimeScale(1);
  ASSERT_TRUE(FramesUntil([&] { return calls_.Bytes() == "held"; }));
  EXPECT_EQ(calls_.list.front(), "up");
}

TEST_F(NetworkManagerTest, ResetWhileConnectedDeliversNothingOfTheOldConnection) {
  // Does nothing itself, but gives Reset a listener to remove, which the Empty check below relies
  // on.
  manager_->OnConnected.Add([](bool) {});
  Connect();
  ASSERT_TRUE(FramesUntil([&] { return !calls_.list.empty(); }));
  server_.Broadcast(B("stale"));
  ASSERT_TRUE(ServerSent(5));
  // The bytes should already be waiting in the client when Reset comes. Otherwise their absence
  // afterwards would prove little.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  manager_->Reset();
  EXPECT_FALSE(manager_->LuaDispatch);
  EXPECT_TRUE(manager_->OnConnected.Empty());
  // A separate record tells calls made after the Reset from those of the old dispatcher.
  Calls after;
  manager_->LuaDispatch = Recorder(after);
  FramesFor(std::chrono::milliseconds(300));
  EXPECT_TRUE(after.list.empty());
  EXPECT_EQ(calls_.list, (std::vector<std::string>{"up"}));

  // The new transport starts a new session.
  Connect();
  ASSERT_TRUE(FramesUntil([&] { return !after.list.empty(); }));
  // A second session means that Reset dropped the old identity. Resuming would have left the count
  // at 1.
  EXPECT_EQ(server_.Snapshot().sessions.size(), 2u);
}

TEST_F(NetworkManagerTest, AResetInsideDispatchEndsTheRound) {
  // The echo queues up behind the connection event, so the round still has something to deliver
  // when the Reset happens.
  manager_->Send(B("behind"));
  Calls later;
  // Resets the manager from within its own callback and installs a new recorder. The round must
  // neither go on with the queued bytes nor hand them to that recorder.
  manager_->LuaDispatch = [&](const NetworkManager::DispatchArgument&) {
    calls_.list.push_back("called");
    manager_->Reset();
    manager_->LuaDispatch = Recorder(later);
  };
  Connect();
  // Let the connection event and the echo wait for the same round.
  ASSERT_TRUE(ServerSent(6));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  FramesFor(std::chrono::milliseconds(200));
  EXPECT_EQ(calls_.list, (std::vector<std::string>{"called"}));
  EXPECT_TRUE(later.list.empty());
}

TEST_F(NetworkManagerTest, AFailingEventIsLoggedAndTheNextOnesStillArrive) {
  auto errors = std::make_shared<RecordedErrors>();
  Halvern::Log::AddLogger(errors);
  // Unassigned first: the connection event fails; then a dispatcher that throws on one chunk.
  manager_->LuaDispatch = nullptr;
  Connect();
  ASSERT_TRUE(Eventually([&] {
    engine::App::Frame(NetworkManager::kDispatchInterval);
    // Locked after the frame has run, because an error logged during it takes the same mutex,
    // which a thread cannot lock twice.
    std::lock_guard lock(errors->mutex);
    return !errors->lines.empty();
  }));
  manager_->LuaDispatch = [&](const NetworkManager::DispatchArgument& argument) {
    // The connection event was used up by the failed round above, so only bytes are expected here.
    // Any other argument would throw and add a third error to the count below.
    const auto& bytes = std::get<core::Bytes>(argument);
    if (std::string(bytes.begin(), bytes.end()) == "bad") throw std::runtime_error("script error in dispatch");
    Recorder(calls_)(argument);
  };
  manager_->Send(B("bad"));
  ASSERT_TRUE(ServerSent(3));
  // Keeps "bad" and "good" in separate chunks. Merged into "badgood" they would not match the
  // comparison, and nothing would be thrown.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  manager_->Send(B("good"));
  ASSERT_TRUE(FramesUntil([&] { return calls_.Bytes() == "good"; }));
  // Unregistered before the lines are inspected, so no further message is added to the list.
  Halvern::Log::RemoveLogger(errors);
  std::lock_guard lock(errors->mutex);
  ASSERT_EQ(errors->lines.size(), 2u);
  EXPECT_NE(errors->lines[0].find("LuaDispatch is not assigned"), std::string::npos) << errors->lines[0];
  EXPECT_NE(errors->lines[1].find("script error in dispatch"), std::string::npos) << errors->lines[1];
}

TEST_F(NetworkManagerTest, BadAddressesAndPortsFailAtOnceAndKeepTheLastAddress) {
  Connect();
  ASSERT_TRUE(FramesUntil([&] { return !calls_.list.empty(); }));
  manager_->Disconnect();
  // 0 and 65536 lie just outside the usable ports 1 to 65535. The top-level domain "invalid" is
  // reserved and does not resolve, so the third call fails at the name lookup.
  EXPECT_THROW(manager_->Connect("127.0.0.1", 0), std::out_of_range);
  EXPECT_THROW(manager_->Connect("127.0.0.1", 65536), std::out_of_range);
  EXPECT_THROW(manager_->Connect("no-such-host.invalid", 80), std::runtime_error);
  manager_->Send(B("still here"));
  // Reconnect takes no address, so the echo arrives only if the failed calls left the dev server's
  // address in place.
  manager_->Reconnect();
  ASSERT_TRUE(FramesUntil([&] { return calls_.Bytes() == "still here"; }));
  EXPECT_EQ(calls_.list.front(), "up");
}

TEST(NetworkManagerAddressTest, PrefersTheFirstIPv6Address) {
  const auto a = [](const char* text) { return asio::ip::make_address(text); };
  // An IPv4 address at the front does not win: the first IPv6 entry is taken wherever it stands.
  // Without one, the first entry is used, and an empty list throws.
  EXPECT_EQ(NetworkManager::ChooseAddress({a("10.0.0.1"), a("fd00::1"), a("fd00::2")}), a("fd00::1"));
  EXPECT_EQ(NetworkManager::ChooseAddress({a("10.0.0.1"), a("10.0.0.2")}), a("10.0.0.1"));
  EXPECT_EQ(NetworkManager::ChooseAddress({a("::1")}), a("::1"));
  EXPECT_THROW(NetworkManager::ChooseAddress({}), std::runtime_error);
  // Literal addresses of both families come back as the same address.
  EXPECT_EQ(NetworkManager::GetIPAddress("127.0.0.1"), a("127.0.0.1"));
  EXPECT_EQ(NetworkManager::GetIPAddress("::1"), a("::1"));
}

}  // namespace
}  // namespace streamtest
