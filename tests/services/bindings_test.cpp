// The services as scripts see them.
#include "services/bindings.h"

#include <memory>
#include <string>

#include "lua_chunk.h"
#include "platform/lua/binding.h"
#include "services/iron_sdk_controller.h"
#include "services_fixture.h"

namespace {

// Runs Lua chunks against the registered services. One virtual machine lives for the whole test,
// so globals set by one chunk can be read by a later one, while locals end with their chunk.
class ServicesBindingsTest : public servicestest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // The bindings are registered before the virtual machine is created, so that it has them from
    // the start.
    engine::lua::Registry::Global().Use("services", Halvern::RegisterServicesBindings);
    vm_ = std::make_unique<engine::lua::Vm>();
  }
  void TearDown() override {
    // The machine goes first, while the services its scripts have used still exist. The base class
    // clears those afterwards.
    vm_.reset();
    ServicesTest::TearDown();
  }
  std::string Run(const std::string& code) { return testsupport::ChunkText(*vm_, code); }

  std::unique_ptr<engine::lua::Vm> vm_;
};

// GetChannelType gives the channel's name, here "Gl_Android_KR", while the Channeltype field and
// the ChannelType table give numbers such as 3 and 4. The event named "ignored" is dispatched
// after the listener was removed, so only "lvl:a,1" is collected.
TEST_F(ServicesBindingsTest, ScriptsSeeTheChannelAndRaiseAnalyticsEvents) {
  EXPECT_EQ(Run(R"(
    local S = Halvern.Setting
    local seen = {}
    local function listen(name, args) seen[#seen + 1] = name .. ":" .. table.concat(args, ",") end
    Halvern.GameEvent.AnalyticsEvent:Add(listen)
    Halvern.GameEvent.DispatchAnalyticsEvent("lvl", {"a", "1"})
    Halvern.GameEvent.AnalyticsEvent:Remove(listen)
    Halvern.GameEvent.DispatchAnalyticsEvent("ignored", {})
    local before = S.GetChannelType() .. " " .. tostring(S.IsGlobal())
    S.Channeltype = Halvern.ChannelType.Ios_KR
    return before .. " " .. S.Channeltype .. " " .. tostring(S.IsGlobal()) .. " " .. table.concat(seen, ";") .. " " ..
           Halvern.ChannelType.Gl_Ios_KR .. " " .. S.UpdateUrlEnd
  )"),
            "Gl_Android_KR true 3 false lvl:a,1 4 PellaniHW");
}

TEST_F(ServicesBindingsTest, AScriptShowsARewardedAdAndGetsItsRewardOnce) {
  // "ad" is global on purpose: the callbacks count in it, and the later chunks read the counts
  // from it. The properties of the custom event arrive in tempDic with their types, so n joins the
  // result as 2.
  EXPECT_EQ(Run(R"(
    local controller = Engine.SceneObject("Sdk"):AddComponent(Halvern.IronSdkController)
    local listener = Engine.SceneObject("Listener"):AddComponent(Halvern.IronListener)
    Halvern.IronSdk.GetInstance():Iron_SetListener(listener)
    ad = { rewards = 0, closes = 0 }
    controller.onRewarded = function() ad.rewards = ad.rewards + 1 end
    controller.onCloseOrError = function() ad.closes = ad.closes + 1 end
    controller:LogEvent("custom", '{"k":"v","n":2}')
    local dict = controller.tempDic
    controller.pveId = 4
    controller:ShowAd("shop", "gem", 1)
    return controller.posType .. " " .. dict["k"] .. " " .. dict["n"] .. " " .. tostring(Halvern.IronSdkController.mInstance == controller)
  )"),
            "shop v 2 true");
  // The C++ format error reaches the script as a Lua error that keeps its message. The ad started
  // above is not disturbed by it.
  EXPECT_NE(testsupport::ChunkError(*vm_, R"(Halvern.IronSdkController.mInstance:LogEvent("e", "[1]"))").find("not one JSON object"),
            std::string::npos);
  // The script only starts the ad, and its replies need frames, so the script's own counter is
  // polled between them.
  ASSERT_TRUE(RunUntil([&] { return Run("return ad.closes") == "1"; }));
  Frames(3);
  // A callback that has been used up reads as nil from the script, the counterpart of an empty
  // function in C++.
  EXPECT_EQ(Run("return ad.rewards .. ' ' .. ad.closes .. ' ' .. tostring(Halvern.IronSdkController.mInstance.onRewarded)"),
            "1 1 nil");
}

TEST_F(ServicesBindingsTest, ScriptsReachTheGatesSignInAndNotifications) {
  // An object field that was never set reads as nil, as Obj_404 does here. The loop turns each
  // class lookup into a text, so one missing binding shows up as "false" at its place in the list.
  EXPECT_EQ(Run(R"(
    local push = Halvern.PushController.Instance
    push.hour = 7
    push:OnAndroidPush()
    local gate = Engine.SceneObject("Gate"):AddComponent(Halvern.SdkForbiddenController)
    local names = {}
    for _, name in ipairs({"FaceBookController", "GooglePlayGameController", "GameCenterController", "IronImp",
                           "IronAndroidBridge", "IronHandle", "FireBaseController"}) do
      names[#names + 1] = tostring(Halvern[name] ~= nil)
    end
    return push.hour .. " " .. push.Title .. " " .. tostring(gate.Obj_404) .. " " .. table.concat(names, ",") .. " " ..
           tostring(AppsFlyerZeltra.AppsFlyerController.inited) .. " " .. tostring(Halvern.GooglePlayGameController.Instance:IsLogin())
  )"),
            "7 title nil true,true,true,true,true,true,true false false");
  // The script's single OnAndroidPush call must leave exactly one scheduled notification.
  EXPECT_EQ(engine::vendors::LocalNotifications::Get().Scheduled().size(), 1u);
}

}  // namespace
