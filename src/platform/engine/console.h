// The engine console: the process's plain log output (stderr), with capture sinks for tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ConsoleType { Info, Warning, Error };

struct ConsoleLine {
  ConsoleType type;
  std::string text;
};

// Writes one line to the console. Safe to call from any thread.
void ConsoleWrite(ConsoleType type, std::string_view text);

// While alive, every console line is also recorded here (and still printed unless quiet).
// Captures nest; each sees every line written during its lifetime.
class ConsoleCapture {
 public:
  explicit ConsoleCapture(bool quiet = true);
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  std::vector<ConsoleLine> Lines() const;
  // Lines whose text contains the fragment.
  std::size_t Count(std::string_view fragment) const;
  void Clear();

 private:
  friend void ConsoleWrite(ConsoleType, std::string_view);
  bool quiet_;
  std::vector<ConsoleLine> lines_;
};

}  // namespace engine
