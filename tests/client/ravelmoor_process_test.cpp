// The ravelmoor executable as users run it: exit status and what it prints when the bundle, its
// main script or the game server lets it down. Each run is bounded by the client's own time limits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "client_test_bundle.h"
#include "core/files.h"
#include "devserver/dev_server.h"
#include "shell_command.h"

namespace {

using Outcome = testsupport::CommandOutcome;

// The executable with these arguments, in an environment with these assignments added.
Outcome RunExecutable(const std::string& args, const std::string& environment = "") {
  // The pieces are joined as they stand, so a non-empty environment string has to end in a space
  // or its last assignment would run into the program's path. Nothing is quoted: the shell splits
  // the arguments itself. "2>&1" folds error output into the same text, which lets a test search
  // one string for both.
  const std::string command = environment + std::string(RM_BINARY_DIR) + "/bin/ravelmoor " + args + " 2>&1";
  return testsupport::RunShellCommand(command);
}

// Offline: these runs have no content server.
Outcome RunRavelmoor(const std::string& args) { return RunExecutable("--offline " + args); }

// GoogleTest builds a new fixture object for each test, so every test starts with a persistent
// folder of its own. Runs within one test that go through Args share it.
class RavelmoorProcessTest : public ::testing::Test {
 protected:
  // A fast run on the demo bundle with a temporary persistent folder.
  std::string Args(const std::string& more) const {
    // The extra arguments go last, after a space, so they may be empty. RunRavelmoor then puts
    // --offline in front of the whole.
    return "--fast --frames 20 --bundle " + std::string(RM_BINARY_DIR) + "/bundle --persistent " +
           persistent_.Path().string() + " " + more;
  }

  clienttest::TempDir persistent_;
};

// Starts the server as a side effect, so it is called once per server. Used inside the expression
// that builds a command line, it also ensures that the server is started before the executable is
// launched.
std::uint16_t ServerPort(devserver::DevServer& server) {
  server.Start();
  return server.Port();
}

// IPv6 is off because the tests address the server as 127.0.0.1. Each test takes its own copy and
// changes it before a server is built from it.
devserver::DevServerOptions Loopback4() {
  devserver::DevServerOptions options;
  options.ipv6 = false;
  options.maxSeconds = 60;
  return options;
}

TEST_F(RavelmoorProcessTest, TalksToTheServerAndExitsZero) {
  devserver::DevServer server(Loopback4());
  const Outcome run = RunRavelmoor(Args("--server 127.0.0.1:" + std::to_string(ServerPort(server))));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("the main script's echo: 6 of 6 messages back intact"), std::string::npos) << run.output;
  // The report is taken after the executable has exited, so it covers the whole run. Two sessions,
  // one per launch, is the count of an undisturbed run; the reconnection cases below are measured
  // against it.
  EXPECT_EQ(server.Stop().sessions.size(), 2u);
}

// Each case makes the server misbehave in one way, yet the run must end exactly like an
// undisturbed one: status 0 and all six messages back. The session count then shows how the client
// recovered, by resuming a session or by opening a new one.
TEST_F(RavelmoorProcessTest, TheMainScriptReconnectsAndFinishesItsConversation) {
  struct Case {
    const char* name;
    std::function<void(devserver::DevServerOptions&)> setUp;
    std::size_t sessions;  // one per launch, and one more for each refused resumption
    bool resumed;          // sessions carried on across connections (the server answered resumptions)
  };
  // The last two cases cut one connection and then spoil its resumption, so the client has to open
  // a fresh session: 2 launches + 1 refusal = 3. Connections dropped every 5000 bytes still give
  // 2, because those resumptions are answered and the session goes on.
  const std::vector<Case> cases{
      {"connections closed at once", [](auto& o) { o.refuse = 2; }, 2, false},
      {"connections dropped every 5000 bytes", [](auto& o) { o.dropAfter = 5000; }, 2, true},
      {"resumption answered 500", [](auto& o) { o.reuseStatus = 500; o.cuts = 1; o.cutSpan = 40000; }, 3, false},
      {"resumption claiming 10 bytes more", [](auto& o) { o.reuseExtra = 10; o.cuts = 1; o.cutSpan = 40000; }, 3, false},
  };
  for (const Case& c : cases) {
    devserver::DevServerOptions options = Loopback4();
    // The options are changed before the server is constructed from them.
    c.setUp(options);
    devserver::DevServer server(options);
    const Outcome run = RunRavelmoor(Args("--server 127.0.0.1:" + std::to_string(ServerPort(server))));
    EXPECT_EQ(run.status, 0) << c.name << "\n" << run.output;
    EXPECT_NE(run.output.find("the main script's echo: 6 of 6 messages back intact"), std::string::npos)
        << c.name << "\n" << run.output;
    // Once per launch: a connection the server closed during the handshake is no connection.
    std::size_t connected = 0;
    // Each search starts one character past the previous match, so a match at 100 continues from
    // 101 and none is counted twice. At npos the condition ends the loop before the increment.
    for (std::size_t at = 0; (at = run.output.find("Tips Connected.", at)) != std::string::npos; ++at) ++connected;
    EXPECT_EQ(connected, 2u) << c.name << "\n" << run.output;
    const devserver::ServerReport report = server.Stop();
    EXPECT_EQ(report.sessions.size(), c.sessions) << c.name;
    // Only the presence of resumptions is checked, not their number. Cases marked false get no
    // check here; their session count tells the story.
    if (c.resumed) {
      EXPECT_GT(report.resumed, 0u) << c.name;
    }
  }
}

// Two ways to lose the launch: nothing listens at the port, or the server accepts data and never
// echoes it. A null setUp marks the first case and selects the extra checks on reconnection below.
TEST_F(RavelmoorProcessTest, AServerThatFailsTheLaunchGivesAClearErrorAndExitOne) {
  struct Case {
    const char* name;
    std::function<void(devserver::DevServerOptions&)> setUp;
    const char* message;
  };
  // The first message stops at the colon because the port is known only at run time.
  const std::vector<Case> cases{
      {"server gone", nullptr, "game server: no connection to 127.0.0.1:"},
      {"no answer", [](auto& o) { o.handler = "sink"; },
       "game server: the echo conversation did not finish within 5 s (0 of 1 messages sent came back, connection "
       "lost 0 times)"},
  };
  for (const Case& c : cases) {
    devserver::DevServerOptions options = Loopback4();
    // Calling an empty std::function would throw std::bad_function_call, hence the test before the
    // call.
    if (c.setUp) c.setUp(options);
    devserver::DevServer server(options);
    const std::uint16_t port = ServerPort(server);
    // The server is started first just to obtain a port, then stopped, which leaves an address
    // where nothing of this test listens.
    if (!c.setUp) server.Stop();
    const Outcome run = RunRavelmoor(Args("--server 127.0.0.1:" + std::to_string(port)));
    EXPECT_EQ(run.status, 1) << c.name << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << "\n" << run.output;
    // The run of spaces is part of the match, so a change to the column width of the printed
    // summary breaks this check and the similar ones below.
    EXPECT_NE(run.output.find("status               FAILED"), std::string::npos) << c.name << "\n" << run.output;
    if (!c.setUp) {
      // The first attempt and ten reconnections a second apart, each announced.
      EXPECT_NE(run.output.find("after 11 attempts"), std::string::npos) << run.output;
      std::size_t tips = 0;
      // Only reconnections print this tip, so the count is one less than the number of attempts:
      // 11 - 1 = 10.
      for (std::size_t at = 0; (at = run.output.find("Tips Connection lost. Reconnecting", at)) != std::string::npos; ++at) {
        ++tips;
      }
      EXPECT_EQ(tips, 10u) << run.output;
    }
  }
}

// The main thread blocks in RunRavelmoor while a second thread watches the server and destroys it
// in mid-conversation. With the same 5000-byte drops the earlier test needs resumptions to finish,
// so here the client is left with nothing to reconnect to.
TEST_F(RavelmoorProcessTest, AServerGoneMidConversationFailsAfterTheReconnections) {
  devserver::DevServerOptions options = Loopback4();
  options.dropAfter = 5000;
  // The optional lets the watching thread destroy the server while the variable stays in scope;
  // in_place constructs it inside the optional, without a move.
  std::optional<devserver::DevServer> server(std::in_place, options);
  // Read before the thread starts, since the server may be gone by the time the port is needed for
  // the expected message.
  const std::uint16_t port = ServerPort(*server);
  // The server goes away, listening socket and all, once the first session has carried something.
  std::thread stopper([&server] {
    // The deadline lets the thread end, and the join below return, even if no session ever
    // receives anything. The server is destroyed in that case too.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
      const auto sessions = server->Snapshot().sessions;
      if (!sessions.empty() && sessions[0].received > 0) break;
      // A short pause keeps the polling fine enough to catch the conversation while it is still
      // under way.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server.reset();
  });
  const Outcome run = RunRavelmoor(Args("--server 127.0.0.1:" + std::to_string(port)));
  // The join comes before the checks: destroying a thread that is still joinable would terminate
  // the test program, and the thread uses the local optional by reference.
  stopper.join();
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("game server: the game server at 127.0.0.1:" + std::to_string(port) +
                            " cannot be reached: 10 reconnections failed in a row"),
            std::string::npos)
      << run.output;
}

// Each script fails at a different stage: no module at all, a module that is no table, a missing
// function, an error in Startup and an error in Quit. The last one supplies everything needed to
// get as far as Quit. The tables are valid, so that the script is the cause of the failure.
TEST_F(RavelmoorProcessTest, AMainScriptThatFailsTheLaunchGivesAClearErrorAndExitOne) {
  const std::string locale = R"({"ConnectSuccess": "Connected."})";
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", "module 'main' not found"},
      {"return 42", "the script module \"main\" returned no table"},
      {"return { Startup = function() end, Quit = function() end }", "has no function Bootstrap"},
      {"return { Startup = function() error('no luck today') end }", "no luck today"},
      {"return { Startup = function() end, Bootstrap = function() end, PlayBattles = function() end, "
       "battles = { done = true, levels = {} }, Quit = function() error('stuck') end }",
       "main script: "},
  };
  for (const auto& [script, message] : cases) {
    clienttest::TempDir dir;
    std::map<std::string, std::string> files{{"Locales/en.json", locale}, {"Config.bin", clienttest::DemoConfigBin()}};
    // An empty script means that the file is left out, not that an empty one is written; that is
    // what produces "not found".
    if (!script.empty()) files["Lua/main.lua"] = script;
    clienttest::BuildBundle(dir.Path(), files);
    // A device of its own: with the same application version, a device that holds extracted
    // content keeps it.
    clienttest::TempDir device;
    // Args is not used because it names the demo bundle and the folder shared by the whole test.
    const Outcome run = RunRavelmoor("--fast --frames 20 --bundle " + dir.Path().string() + " --persistent " +
                                     device.Path().string());
    EXPECT_EQ(run.status, 1) << script << "\n" << run.output;
    EXPECT_NE(run.output.find(message), std::string::npos) << script << "\n" << run.output;
    EXPECT_NE(run.output.find("status               FAILED"), std::string::npos) << script << "\n" << run.output;
  }
}

TEST_F(RavelmoorProcessTest, TablesThatAreMissingOrDamagedFailTheLaunch) {
  std::string damaged = clienttest::DemoConfigBin();
  // XOR with a non-zero mask changes the byte whatever its value, for example 0x41 to 0x61, and
  // the file keeps its length.
  damaged[damaged.size() / 2] ^= 0x20;  // the content digest in the header no longer matches
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", "boot error           config tables: Config.bin is not in the content packages"},
      {damaged, "boot error           config tables: Config.bin failed its header check"},
  };
  for (const auto& [table, message] : cases) {
    clienttest::TempDir dir;
    // The demo loads the tables once the main script is bootstrapped.
    std::map<std::string, std::string> files{
        {"Locales/en.json", "{}"},
        {"Lua/main.lua", "return { Startup = function() end, Bootstrap = function() end, Quit = function() end }"}};
    // An empty table leaves Config.bin out of the bundle, which gives the first case its message.
    if (!table.empty()) files["Config.bin"] = table;
    clienttest::BuildBundle(dir.Path(), files);
    // A device of its own: with the same application version, a device that holds extracted
    // content keeps it.
    clienttest::TempDir device;
    const Outcome run = RunRavelmoor("--fast --frames 20 --bundle " + dir.Path().string() + " --persistent " +
                                     device.Path().string());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
  }
}

// The tables are built from the real sources here, so the launch gets past loading them and
// reaches the demo battle, where the missing PlayBattles is noticed.
TEST_F(RavelmoorProcessTest, AMainScriptWithoutItsBattlePlayerFailsTheDemoBattle) {
  clienttest::TempDir dir;
  const std::string tool = std::string(RM_BINARY_DIR) + "/bin/ravelmoor-table build -o " + (dir / "Config.bin").string() +
                           " " + std::string(RM_SOURCE_DIR) + "/content/tables > /dev/null";
  // An assertion that ends the test: without Config.bin the steps below would fail for a reason
  // that has nothing to do with the script.
  ASSERT_EQ(std::system(tool.c_str()), 0);
  // The bundle gets a subfolder of its own, apart from the Config.bin that the tool has just
  // written beside it.
  clienttest::BuildBundle(dir / "bundle", {{"Locales/en.json", "{}"},
                                           {"Config.bin", core::ReadFileText(dir / "Config.bin")},
                                           {"Lua/main.lua", "return { Startup = function() end, Bootstrap = function() end, "
                                                            "Quit = function() end }"}});
  const Outcome run = RunRavelmoor("--fast --frames 20 --bundle " + (dir / "bundle").string() + " --persistent " +
                                   persistent_.Path().string());
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("boot error           demo battle: the script module \"main\" has no function PlayBattles"),
            std::string::npos)
      << run.output;
}

// The two exit statuses differ on purpose: 1 for a bundle that is not there, 2 for a command line
// that cannot be understood. The path "nothing" lies in a fresh temporary folder, so it does not
// exist.
TEST_F(RavelmoorProcessTest, BadBundlesAndCommandLinesAreRefusedBeforeTheRun) {
  const Outcome missing = RunRavelmoor("--bundle " + (persistent_.Path() / "nothing").string());
  EXPECT_EQ(missing.status, 1) << missing.output;
  EXPECT_NE(missing.output.find("bundle folder \"" + (persistent_.Path() / "nothing").string() + "\" not found"),
            std::string::npos)
      << missing.output;

  const Outcome usage = RunRavelmoor("--server nowhere");
  EXPECT_EQ(usage.status, 2) << usage.output;
  EXPECT_NE(usage.output.find("--server: \"nowhere\" has no :PORT"), std::string::npos) << usage.output;
}

}  // namespace

namespace {

// Every file below the folder, as paths relative to it.
std::vector<std::string> FilesBelow(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    // Folders are not listed, so a tree of empty folders counts as empty. If the folder itself is
    // missing, the iterator throws and the test fails.
    if (!entry.is_directory()) files.push_back(std::filesystem::relative(entry.path(), folder).string());
  }
  return files;
}

}  // namespace

// Home, data and temporary folders all point to empty folders of the test, so a stray write to one
// of them shows up as a file. The script reads through the packages and then saves a setting; the
// exit status vouches for the reading, the file lists for the writing.
TEST(RavelmoorScriptTest, ReadsTheBundlesPackagesAndWritesOnlyUnderItsDataFolder) {
  clienttest::TempDir home, temp, scripts, persistent;
  core::WriteFileAtomic(scripts.Path() / "read.lua", R"(
    local text = Halvern.PackageLoader.ReadAllText('Locales/en.json')
    assert(text and text:find('ConnectSuccess'), 'the language file through the packages')
    Engine.PlayerSettings.SetString('written', 'yes')
    Engine.PlayerSettings.Save()
  )");
  // The trailing space separates the last assignment from the program's path in RunExecutable.
  const std::string env = "HOME=" + home.Path().string() + " XDG_DATA_HOME=" + home.Path().string() +
                          " TMPDIR=" + temp.Path().string() + " ";
  const std::string bundle = " --bundle " + std::string(RM_BINARY_DIR) + "/bundle ";
  const std::string script = (scripts.Path() / "read.lua").string();

  // With no data folder given, a temporary one takes the writes and goes at exit.
  const Outcome temporary = RunExecutable("script" + bundle + script, env);
  EXPECT_EQ(temporary.status, 0) << temporary.output;
  EXPECT_TRUE(FilesBelow(home.Path()).empty());
  EXPECT_TRUE(FilesBelow(temp.Path()).empty());

  const Outcome given = RunExecutable("script" + bundle + "--persistent " + persistent.Path().string() + " " + script, env);
  EXPECT_EQ(given.status, 0) << given.output;
  EXPECT_FALSE(FilesBelow(persistent.Path()).empty());
  EXPECT_TRUE(FilesBelow(home.Path()).empty());
}

TEST(RavelmoorScriptTest, HelpAndUsage) {
  struct Case {
    std::string args;
    int status;
    std::string text;
  };
  // Help exits with 0 and a usage error with 2. The file x.lua need not exist, since the option in
  // front of it is refused first. "script --bundle" ends where the option's value should follow.
  const std::vector<Case> cases{
      {"--help", 0, "ravelmoor script [--bundle DIR]"},
      {"help", 0, "ravelmoor api [--lua-annotations]"},
      {"script --help", 0, "--lenient"},
      {"api --help", 0, "annotation stubs"},
      {"script", 2, "ravelmoor script: no script file given"},
      {"script --bundle", 2, "--bundle needs a folder"},
      {"script --nope x.lua", 2, "unknown option \"--nope\""},
      {"script --bundle /etc/hostname x.lua", 2, "--bundle /etc/hostname: not a folder"},
      {"--persistent /etc/hostname", 2, "--persistent /etc/hostname: not a folder"},
      {"--frames 3 --seconds 1", 2, "--frames and --seconds both say how long to run"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunExecutable(c.args);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.text), std::string::npos) << c.args << "\n" << run.output;
  }
}
