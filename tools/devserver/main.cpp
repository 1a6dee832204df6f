// ravelmoor-devserver: the game server side of the reconnecting encrypted stream on loopback,
// for local development and tests.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "core/files.h"
#include "devserver/dev_server.h"
#include "devserver/dev_server_options.h"

// Exits with 0 after help or a normal stop, 2 on a usage error and 1 when running the server
// throws.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Looks for help before parsing, so it works even beside arguments the parser would reject.
  for (const auto& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::cout << devserver::kDevServerUsage;
      return 0;
    }
  }
  devserver::DevServerOptions options;
  try {
    options = devserver::ParseDevServerArguments(args);
  } catch (const devserver::UsageError& e) {
    std::cerr << "ravelmoor-devserver: " << e.what() << "\n\n" << devserver::kDevServerUsage;
    return 2;
  }
  try {
    devserver::DevServer server(options);
    // Comes before Start, and so before the listening line after which a parent may send SIGTERM.
    server.StopOnSignals();
    server.Start();
    std::string where;
    for (const auto& address : server.Addresses()) where += (where.empty() ? "" : ", ") + address.to_string();
    if (const devserver::ContentServer* content = server.Content()) {
      std::cout << "ravelmoor-devserver: content on " << content->BaseUrl() << " (trust " << content->CaFile().string()
                << ")" << std::endl;
    }
    // DevServerProcess searches the output for "listening on port" and digits, so this wording
    // must match its pattern. The flush by std::endl matters too: output to a pipe is buffered,
    // and the parent would otherwise wait until its time-out.
    std::cout << "ravelmoor-devserver: listening on port " << server.Port() << " (" << where << ")" << std::endl;
    server.WaitStopped();
    const devserver::ServerReport report = server.Stop();
    std::cout << report.Summary() << std::flush;
    if (const devserver::ContentServer* content = server.Content()) {
      std::cout << "content: " << content->Requests().size() << " requests answered, " << content->BytesSent()
                << " bytes sent" << std::endl;
    }
    // Written after the server has stopped, from the final report; if writing throws, the catch
    // below makes the exit status 1.
    if (!options.reportPath.empty()) core::WriteFileAtomic(options.reportPath, report.ToJson());
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "ravelmoor-devserver: " << e.what() << '\n';
    return 1;
  }
}
