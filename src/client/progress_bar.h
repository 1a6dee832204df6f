// Progress of long work on the error stream: a bar redrawn in place on a terminal, otherwise a
// plain line at every tenth of the way (and at the end), so logs stay readable.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

namespace client {

class ProgressBar {
 public:
  static constexpr int kWidth = 30;

  ProgressBar(std::ostream& out, bool terminal, std::size_t total, std::string unit);
  // Shows done of total; only what changed is written.
  void Show(std::size_t done);
  // Ends the bar's line on a terminal.
  void Finish();

 private:
  std::ostream& out_;
  bool terminal_;
  std::size_t total_;
  std::string unit_;
  int lastShown_ = -1;  // percent on a terminal, tenths otherwise
};

}  // namespace client
