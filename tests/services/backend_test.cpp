/*
 * Covers the back-end questions asked before play: whether to show the age page, which age limit
 * applies and whether the region is forbidden. The reply readers are first tested alone on tables
 * of bodies. The controllers are then run against a local server whose replies, status codes and
 * recorded requests each test controls. Requests run as routines over several frames, so tests
 * wait for the routine to end and not just for the server to be asked.
 */
#include <optional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui/selectable.h"
#include "services/backend_replies.h"
#include "services/iron_sdk_controller.h"
#include "services/sdk_forbidden_controller.h"
#include "services_fixture.h"

namespace {

using Halvern::IronSdkController;
using Halvern::LogLevel;

TEST(BackendReplies, AgePageAgeLimitAndForbiddenAreaTables) {
  struct PageCase {
    std::string body;
    std::optional<bool> show;
  };
  // An empty optional means the reply gives no answer. That is the case when the field's name
  // occurs nowhere in the body. When the name does occur but there is no true value for it under
  // "data", the answer is false, even if the name is only part of another text.
  const std::vector<PageCase> pages{
      {R"({"data":{"anti_addiction_age_popup_enable":"TRUE"}})", true},
      {R"({"data":{"anti_addiction_age_popup_enable":true}})", true},
      {R"({"data":{"anti_addiction_age_popup_enable":"false"}})", false},
      {R"({"data":{"anti_addiction_age_popup_enable":1}})", false},
      {R"({"note":"anti_addiction_age_popup_enable","data":{}})", false},
      {R"(["anti_addiction_age_popup_enable"])", false},
      {R"({"data":{"other":true}})", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : pages) EXPECT_EQ(Halvern::ReadAgePageReply(c.body), c.show) << c.body;

  struct AgeCase {
    std::string body;
    std::optional<std::string> limit;
  };
  // "n" stands for a refused login. An answer needs both field names somewhere in the body, so a
  // reply with only one of them gives nothing. A limit given as a number is returned as text: 16
  // becomes "16".
  const std::vector<AgeCase> ages{
      {R"({"data":{"allow_login":"TRUE","login_age_limit":16}})", "16"},
      {R"({"data":{"allow_login":true,"login_age_limit":"18"}})", "18"},
      {R"({"data":{"allow_login":"false","login_age_limit":18}})", "n"},
      {R"({"data":{"allow_login":false,"login_age_limit":18}})", "n"},
      {R"({"data":{"allow_login":"true"},"x":"login_age_limit"})", "n"},
      {R"({"data":{"allow_login":"true"}})", std::nullopt},
      {R"({"data":{"login_age_limit":18}})", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : ages) EXPECT_EQ(Halvern::ReadAgeLimitReply(c.body), c.limit) << c.body;

  // This reader has no third state: an empty body and a missing field both count as not forbidden.
  const std::vector<std::pair<std::string, bool>> areas{
      {R"({"data":{"is_forbidden_area":"True"}})", true},  {R"({"data":{"is_forbidden_area":true}})", true},
      {R"({"data":{"is_forbidden_area":"false"}})", false}, {R"({"data":{}})", false}, {"", false}};
  for (const auto& [body, forbidden] : areas) EXPECT_EQ(Halvern::ReadForbiddenAreaReply(body), forbidden) << body;

  // Each text carries the names one reader looks for but is not JSON. The block stops at the first
  // throw, and a reader whose names are absent returns normally, so the first text tests the first
  // reader, the second text the second and the third text the third.
  for (const std::string broken : {"anti_addiction_age_popup_enable{", "{\"allow_login\" login_age_limit", "is_forbidden_area"}) {
    EXPECT_THROW(
        {
          (void)Halvern::ReadAgePageReply(broken);
          (void)Halvern::ReadAgeLimitReply(broken);
          (void)Halvern::ReadForbiddenAreaReply(broken);
        },
        core::FormatError)
        << broken;
  }
}

class BackendTest : public servicestest::ServicesTest {
 protected:
  IronSdkController* Controller() { return engine::SceneObject::Create("Sdk")->AddComponent<IronSdkController>(); }
};

TEST_F(BackendTest, TheAgePageAsksForThisApplicationAndAnswersOnce) {
  struct Case {
    std::string reply;
    int status;
    std::optional<bool> answer;
    bool failureLogged;
  };
  // The second row is a valid reply without the field: no answer is given and no failure is
  // logged. The last two rows fail, by their content or their status, and a failure is answered
  // with false so that the caller is not left waiting.
  const std::vector<Case> cases{
      {R"({"code":0,"data":{"anti_addiction_age_popup_enable":"TRUE"}})", 200, true, false},
      {R"({"code":0,"data":{"something_else":1}})", 200, std::nullopt, false},
      {"anti_addiction_age_popup_enable but not JSON", 200, false, true},
      {"{}", 500, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply + " " + std::to_string(c.status));
    engine::App::Reset();
    // A new server for each case starts with an empty request list, which the exact counts below
    // rely on.
    if (server_) server_->Stop();
    devserver::ContentOptions options;
    options.services.config = c.reply;
    if (c.status != 200) options.statuses.emplace_back("/game_ip_backend/v1/config", c.status);
    StartServer(options);
    // Drops the lines of earlier cases, so that a failure found below belongs to this one.
    log_->lines.clear();
    IronSdkController* controller = Controller();
    std::vector<bool> answers;
    controller->onOpenPage = [&](bool show) { answers.push_back(show); };
    controller->PostOpenPage();
    // The request count alone would be reached before the reply is handled. Waiting for the
    // routine to end as well makes sure that the callback has had its chance.
    ASSERT_TRUE(RunUntil([&] { return server_->RequestCount("/game_ip_backend/v1/config") == 1 && controller->RunningRoutineCount() == 0; }));
    EXPECT_EQ(answers, c.answer ? std::vector<bool>{*c.answer} : std::vector<bool>{});
    // An answer uses up the callback. When the reply gives none, the callback stays set.
    EXPECT_EQ(static_cast<bool>(controller->onOpenPage), !c.answer.has_value());
    bool failure = false;
    for (const auto& line : log_->lines) failure = failure || (line.level == LogLevel::Error && line.text.starts_with("请求失败,"));
    EXPECT_EQ(failure, c.failureLogged);
    if (c.status == 200) {
      EXPECT_TRUE(log_->Has("请求返回," + c.reply));
    }
    const auto requests = server_->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query, (std::vector<std::pair<std::string, std::string>>{{"package_name", "com.zeltra.ravelmoor.global.an"}}));
  }
}

TEST_F(BackendTest, TheAgeCheckSendsAgeAndAppIdAndKeepsItsCallback) {
  devserver::ContentOptions options;
  options.services.age = R"({"data":{"allow_login":"TRUE","login_age_limit":16}})";
  StartServer(options);
  core::Settings::Global().Set("publisher_app_id_android", "100200300400500");
  IronSdkController* controller = Controller();
  std::vector<std::string> limits;
  controller->onAgeLimit = [&](const std::string& limit) { limits.push_back(limit); };
  controller->PostAge(17);
  ASSERT_TRUE(RunUntil([&] { return limits.size() == 1; }));
  EXPECT_EQ(limits[0], "16");
  // Unlike the age page's callback, this one survives its answer, which is why the second PostAge
  // below needs no new one.
  EXPECT_TRUE(static_cast<bool>(controller->onAgeLimit));
  EXPECT_EQ(server_->Requests()[0].query,
            (std::vector<std::pair<std::string, std::string>>{{"age", "17"}, {"game_app_id", "100200300400500"}}));

  // A failed request says "n".
  server_->Stop();
  // The server is stopped, so the request itself fails. The caller gets the same "n" as for a
  // refused login and cannot tell the two apart.
  controller->PostAge(30);
  ASSERT_TRUE(RunUntil([&] { return limits.size() == 2; }));
  EXPECT_EQ(limits[1], "n");
  core::Settings::Global().Remove("publisher_app_id_android");
}

TEST_F(BackendTest, OnlyAnHttpsBackEndIsAsked) {
  // The address is well formed apart from its scheme, so the refusal can only be due to http.
  core::Settings::Global().Set("backend_url", "http://127.0.0.1:9");
  IronSdkController* controller = Controller();
  std::vector<bool> answers;
  controller->onOpenPage = [&](bool show) { answers.push_back(show); };
  controller->PostOpenPage();
  Frames(2);
  EXPECT_EQ(answers, std::vector<bool>{false});
  // The message names the setting and does not repeat the address found in it.
  EXPECT_TRUE(log_->HasAt(LogLevel::Error, "请求失败,the \"backend_url\" setting is missing or not an https address"));
}

TEST_F(BackendTest, TheRegionGateShowsThePanelInAForbiddenAreaAndItsButtonQuits) {
  for (const bool forbidden : {true, false}) {
    SCOPED_TRACE(forbidden);
    engine::App::Reset();
    if (server_) server_->Stop();
    devserver::ContentOptions options;
    // Builds the reply for this case, for example {"data":{"is_forbidden_area":"TRUE"}}. The flag
    // is sent as text, which the reader accepts as well as a boolean.
    options.services.security = std::string(R"({"data":{"is_forbidden_area":")") + (forbidden ? "TRUE" : "false") + "\"}}";
    StartServer(options);
    core::Settings::Global().Set("publisher_app_id_android", "100200300400500");
    engine::SceneObject* root = engine::SceneObject::Create("Gate");
    engine::SceneObject* panel = engine::SceneObject::Create("Obj_404", root);
    // The panel starts hidden, so it can only be active later if the gate switched it on.
    panel->SetActive(false);
    auto* button = engine::SceneObject::Create("Quit", root)->AddComponent<engine::Button>();
    // The root is inactive while the gate is added, so its button and panel are set before it
    // starts. Otherwise it would start with both fields null.
    root->SetActive(false);
    auto* gate = root->AddComponent<Halvern::SdkForbiddenController>();
    gate->Button_Click = button;
    gate->Obj_404 = panel;
    root->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return gate->RunningRoutineCount() == 0 && server_->RequestCount("/game_ip_backend/v1/security") == 1; }));
    EXPECT_EQ(panel->ActiveFlag(), forbidden);
    // The security question is a POST with its values in the form, while the two age questions
    // send theirs in the query.
    EXPECT_EQ(server_->Requests()[0].method, "POST");
    EXPECT_EQ(server_->Requests()[0].form, (std::vector<std::pair<std::string, std::string>>{
                                               {"app_id", "100200300400500"}, {"package", "com.zeltra.ravelmoor.global.an"}}));
    EXPECT_TRUE(log_->Has("请求返回," + options.services.security));
    // Being in a forbidden area does not end the application by itself. The quit comes from the
    // button, which works in both cases.
    EXPECT_FALSE(engine::App::IsQuitRequested());
    button->Click();
    EXPECT_TRUE(engine::App::IsQuitRequested());
  }
  core::Settings::Global().Remove("publisher_app_id_android");
}

TEST_F(BackendTest, TheRegionGateAsksNothingOutsideTheGlobalChannels) {
  StartServer();
  Halvern::Setting::Channeltype = Halvern::ChannelType::Android_KR;
  engine::SceneObject::Create("Gate")->AddComponent<Halvern::SdkForbiddenController>();
  // Nothing is expected to happen, so there is no condition to wait for. The 20 frames give an
  // unwanted request time to arrive.
  Frames(20);
  EXPECT_TRUE(server_->Requests().empty());
}

}  // namespace
