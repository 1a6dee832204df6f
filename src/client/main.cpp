// ravelmoor: the client. Sub-commands are dispatched here; without one the client runs.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "client/battle_command.h"
#include "client/client_bindings.h"
#include "client/client_options.h"
#include "client/client_run.h"
#include "client/map_command.h"
#include "client/script_command.h"
#include "script/script_runner.h"

// Exit codes: 0 for a healthy run or help, 1 for an unhealthy run or an exception, 2 for wrong
// usage. Sub-commands return their own code, but their exceptions end in the same handlers.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    // Script authors' commands: run a script headless, list the script interface.
    if (!args.empty() && (args.front() == "script" || args.front() == "api")) {
      // Both commands work with the script interface, so the bindings must be registered before
      // either runs.
      client::RegisterClientBindings();
      const std::vector<std::string> rest(args.begin() + 1, args.end());
      if (args.front() == "api") return Halvern::RunApiCommand(rest, std::cout, std::cerr);
      return client::RunScriptCommand(rest, std::cout, std::cerr);
    }
    if (!args.empty() && args.front() == "battle") return client::RunBattleCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    if (!args.empty() && args.front() == "replay") return client::RunReplayCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    if (!args.empty() && args.front() == "map") {
      return client::RunMapCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    }
    if (!args.empty() && args.front() == "help") {
      std::cout << client::ClientUsage();
      return 0;
    }
    const client::ClientOptions options = client::ParseClientOptions(args);
    if (options.help) {
      std::cout << client::ClientUsage();
      return 0;
    }
    const client::ClientSummary summary = client::RunClient(options);
    client::PrintSummary(summary, std::cout);
    // Follows the shell convention for a run ended by a signal: SIGINT (2) gives 130, SIGTERM (15)
    // gives 143. Tested before Healthy(), so the signal decides the code whatever the state of the
    // run.
    if (summary.stopSignal != 0) return 128 + summary.stopSignal;
    return summary.Healthy() ? 0 : 1;
  } catch (const client::UsageError& e) {
    // The first matching handler wins, so this one has to stand before the general one to keep its
    // usage text and exit code.
    std::cerr << "ravelmoor: " << e.what() << "\n" << client::ClientUsage();
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "ravelmoor: " << e.what() << "\n";
    return 1;
  }
}
