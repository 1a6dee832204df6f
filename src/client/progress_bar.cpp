/*
 * Writes progress only when the shown step changes: each percent on a terminal, each tenth
 * elsewhere. Show may therefore be called for every item of work, and Finish once after the last.
 */
#include "client/progress_bar.h"

#include <utility>

namespace client {

ProgressBar::ProgressBar(std::ostream& out, bool terminal, std::size_t total, std::string unit)
    : out_(out), terminal_(terminal), total_(total), unit_(std::move(unit)) {}

void ProgressBar::Show(std::size_t done) {
  if (done > total_) done = total_;
  // Avoids dividing by zero when there is no work; the display is then 0%.
  const std::size_t whole = total_ == 0 ? 1 : total_;
  const int percent = static_cast<int>(done * 100 / whole);
  const std::string count = std::to_string(done) + "/" + std::to_string(total_) + " " + unit_;
  if (terminal_) {
    if (percent == lastShown_) return;
    lastShown_ = percent;
    // At 50 percent, 15 of the 30 places are filled.
    const int filled = percent * kWidth / 100;
    out_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#') << std::string(static_cast<std::size_t>(kWidth - filled), ' ') << "] "
         << percent << "% " << count << std::flush;
  } else {
    const int tenth = percent / 10;
    if (tenth == lastShown_) return;
    lastShown_ = tenth;
    out_ << percent << "% " << count << "\n" << std::flush;
  }
}

void ProgressBar::Finish() {
  // Nothing shown means no line to end.
  if (terminal_ && lastShown_ >= 0) out_ << "\n" << std::flush;
}

}  // namespace client
