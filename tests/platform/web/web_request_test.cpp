/*
 * Runs WebRequest against a local content server owned by the fixture and checks the outcome,
 * status, text and error that transfers end with. The fixture writes two files into a temporary
 * folder; a test describes the server's replies in ContentOptions, calls Start, and only then
 * builds addresses with Url. Completion is delivered while engine::App::Frame runs, so the tests
 * pump frames, mostly through Finish, instead of blocking. The client learns the server's
 * authority from the process-wide ca_file setting, which teardown removes again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "core/files.h"
#include "core/settings.h"
#include "devserver/content_server.h"
#include "devserver/test_certificate.h"
#include "platform/engine/app.h"
#include "platform/engine/routine.h"
#include "platform/engine/routine_host.h"
#include "platform/engine/web/web_request.h"
#include "temp_dir.h"

namespace {

using engine::WebOutcome;
using engine::WebRequest;

class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::App::Reset();
    core::WriteFileAtomic(site_ / "hello.txt", std::string_view("hello, world"));
    // 300000 bytes, far above both the 1000-byte truncation and the 1000-byte body limit that
    // later tests apply to this file.
    core::WriteFileAtomic(site_ / "big.bin", std::string(300000, 'x'));
  }
  void TearDown() override {
    // server_ is still null when a test ends before calling Start.
    if (server_) server_->Stop();
    core::Settings::Global().Remove("ca_file");
    engine::App::Reset();
  }
  // Must run before Url, which dereferences server_. The folder and certificate directory are
  // overwritten whatever the caller set; options is a copy, so the caller's object is unchanged.
  void Start(devserver::ContentOptions options = {}) {
    options.folder = site_.Path();
    options.certDir = site_ / "tls";
    server_ = std::make_unique<devserver::ContentServer>(options);
    server_->Start();
    core::Settings::Global().Set("ca_file", server_->CaFile().string());
  }
  std::string Url(const std::string& path) const { return server_->BaseUrl() + path; }

  // Runs frames until every request is done (10 s at most).
  static bool Finish(const std::vector<std::shared_ptr<WebRequest>>& requests) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      // An empty list counts as done, and the check comes before the frame, so requests that are
      // already done cost no further frame.
      bool all = true;
      for (const auto& r : requests) all = all && r->IsDone();
      if (all) return true;
      engine::App::Frame(0.01f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // Declared before server_ and therefore destroyed after it, so the folder outlives the server
  // that reads from it.
  testsupport::TempDir site_;
  std::unique_ptr<devserver::ContentServer> server_;
};

TEST_F(WebRequestTest, GetAndFormPostDeliverOnTheMainThreadDuringAFrame) {
  devserver::ContentOptions options;
  options.versionReply = R"({"updateUrl":"https://example.invalid/app"})";
  Start(options);
  auto get = WebRequest::Get(Url("/hello.txt"), 5);
  // The spaces and the ampersand must survive form encoding: left unescaped, the & would split the
  // value into two fields.
  auto post = WebRequest::PostForm(Url("/check_version.php"), {{"appVersion", "0.24.7"}, {"platform", "Linux & more"}}, 5);
  const auto mainThread = std::this_thread::get_id();
  std::thread::id completedOn;
  get->OnCompleted([&](engine::PendingOperation&) { completedOn = std::this_thread::get_id(); });
  // Nothing is delivered outside a frame.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(get->IsDone());
  ASSERT_TRUE(Finish({get, post}));
  EXPECT_EQ(completedOn, mainThread);
  EXPECT_EQ(get->Outcome(), WebOutcome::Ok);
  EXPECT_EQ(get->Status(), 200);
  EXPECT_EQ(get->Text(), "hello, world");
  EXPECT_TRUE(get->Succeeded());
  EXPECT_EQ(post->Text(), options.versionReply);
  const auto requests = server_->Requests();
  ASSERT_EQ(requests.size(), 2u);
  // The two requests are in flight together and may reach the server in either order, so the POST
  // is picked by its method.
  const auto& form = requests[0].method == "POST" ? requests[0].form : requests[1].form;
  EXPECT_EQ(form, (std::vector<std::pair<std::string, std::string>>{{"appVersion", "0.24.7"}, {"platform", "Linux & more"}}));
}

TEST_F(WebRequestTest, FailuresCarryTheirKindAndText) {
  devserver::ContentOptions options;
  options.statuses.emplace_back("/gone", 503);
  options.delays.emplace_back("/slow", 3.0);
  options.truncations.emplace_back("/big.bin", 1000);
  options.redirects.emplace_back("/plain-redirect", "http://127.0.0.1:9/x");
  options.redirects.emplace_back("/safe-redirect", "/hello.txt");
  Start(options);
  struct Case {
    std::string path;
    WebOutcome outcome;
    long status;
    std::string error;  // part of the error text
  };
  // The status is whatever arrived before the failure. "/slow" answers after 3 s against a 1 s
  // limit, so nothing arrived and it is 0. "/big.bin" stops after 1000 of 300000 bytes, but its
  // 200 had already come in. "/plain-redirect" keeps the 302 of the reply that pointed to plain
  // http.
  const std::vector<Case> cases{
      {"/missing.txt", WebOutcome::HttpError, 404, "HTTP status 404"},
      {"/gone", WebOutcome::HttpError, 503, "HTTP status 503"},
      {"/slow", WebOutcome::NetworkError, 0, "timed out"},
      {"/big.bin", WebOutcome::NetworkError, 200, ""},
      {"/plain-redirect", WebOutcome::NetworkError, 302, ""},
      {"/safe-redirect", WebOutcome::Ok, 200, ""},
  };
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (const auto& c : cases) requests.push_back(WebRequest::Get(Url(c.path), 1.0f));
  ASSERT_TRUE(Finish(requests));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(requests[i]->Outcome(), cases[i].outcome) << cases[i].path << ": " << requests[i]->Error();
    EXPECT_EQ(requests[i]->Status(), cases[i].status) << cases[i].path;
    EXPECT_NE(requests[i]->Error().find(cases[i].error), std::string::npos) << cases[i].path << ": " << requests[i]->Error();
    EXPECT_EQ(requests[i]->Succeeded(), cases[i].outcome == WebOutcome::Ok) << cases[i].path;
  }
  // Index 5 is "/safe-redirect", whose relative target stays on the same server and is followed to
  // the file.
  EXPECT_EQ(requests[5]->Text(), "hello, world");
}

TEST_F(WebRequestTest, CertificateOfAnotherAuthorityAndRefusedConnectionsAreNetworkErrors) {
  devserver::ContentOptions options;
  options.refuse = 1;
  Start(options);
  auto refused = WebRequest::Get(Url("/hello.txt"), 5);
  ASSERT_TRUE(Finish({refused}));
  EXPECT_EQ(refused->Outcome(), WebOutcome::NetworkError);

  testsupport::TempDir other;
  devserver::TestCertificate::Make().WriteTo(other.Path());
  // The server keeps its own certificate while the client now checks against an unrelated
  // authority, so the second request must fail before any body arrives.
  core::Settings::Global().Set("ca_file", (other.Path() / "ca.pem").string());
  auto untrusted = WebRequest::Get(Url("/hello.txt"), 5);
  ASSERT_TRUE(Finish({untrusted}));
  EXPECT_EQ(untrusted->Outcome(), WebOutcome::NetworkError);
  EXPECT_TRUE(untrusted->Body().empty());
  EXPECT_EQ(server_->Requests().size(), 0u);
}

TEST_F(WebRequestTest, ManyInFlightAtOnceAndAwaitableFromRoutines) {
  devserver::ContentOptions options;
  options.delays.emplace_back("/hello.txt", 0.5);
  Start(options);
  engine::RoutineHost host;
  constexpr int kCount = 24;
  int ok = 0;
  for (int i = 0; i < kCount; ++i) {
    // The lambda captures nothing because the closure is a temporary that is gone after this
    // statement, while the routine resumes later. Parameters live in the coroutine frame: url is
    // moved in, and done refers to ok, which outlives the loop below.
    host.StartRoutine([](std::string url, int& done) -> engine::Routine {
      auto request = WebRequest::Get(std::move(url), 5);
      co_await request;
      done += request->Text() == "hello, world" ? 1 : 0;
    }(Url("/hello.txt"), ok));
  }
  const auto begin = std::chrono::steady_clock::now();
  const auto end = begin + std::chrono::seconds(10);
  // A request that fails adds 0 to ok, so the deadline is what ends the loop in that case.
  while (ok < kCount && std::chrono::steady_clock::now() < end) {
    engine::App::Frame(0.01f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(ok, kCount);
  // Side by side: far less than 24 half-second answers one after another.
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(3));
  EXPECT_EQ(WebRequest::InFlight(), 0u);
}

TEST_F(WebRequestTest, AbortAndBodyLimitEndTheRequest) {
  devserver::ContentOptions options;
  options.delays.emplace_back("/hello.txt", 2.0);
  Start(options);
  auto aborted = WebRequest::Get(Url("/hello.txt"), 5);
  aborted->Abort();
  // Abort completes the request at once, with no frame run and well before the 2 s answer.
  EXPECT_TRUE(aborted->IsDone());
  EXPECT_EQ(aborted->Error(), "aborted");
  auto limited = WebRequest::Get(Url("/big.bin"), 5, 1000);
  ASSERT_TRUE(Finish({limited}));
  EXPECT_EQ(limited->Outcome(), WebOutcome::NetworkError);
  EXPECT_NE(limited->Error().find("larger than 1000 bytes"), std::string::npos) << limited->Error();
  // The aborted transfer is wound up by the worker without delivering anything.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // An aborted request reports done while its transfer may still count as in flight, so IsDone is
  // not enough to wait on here.
  while (WebRequest::InFlight() > 0 && std::chrono::steady_clock::now() < end) {
    engine::App::Frame(0.01f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(WebRequest::InFlight(), 0u);
  // Winding up the transfer must not replace the error set by Abort.
  EXPECT_EQ(aborted->Error(), "aborted");
}

}  // namespace
