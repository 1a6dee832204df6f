/*
 * Sends each line to every registered capture and then, unless one of them is quiet, to stderr.
 * Captures register themselves on construction and leave on destruction. One mutex guards both the
 * list of captures and the lines they hold, so writing, reading and registering can happen on
 * different threads.
 */
#include "platform/engine/console.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& ConsoleMutex() {
  // Created on first use, so that other files' static initialisers can already write to the
  // console.
  static std::mutex m;
  return m;
}

std::vector<ConsoleCapture*>& Captures() {
  static std::vector<ConsoleCapture*> c;
  return c;
}

const char* Prefix(ConsoleType type) {
  switch (type) {
    case ConsoleType::Warning: return "[warning] ";
    case ConsoleType::Error: return "[error] ";
    case ConsoleType::Info: break;
  }
  return "";
}

}  // namespace

void ConsoleWrite(ConsoleType type, std::string_view text) {
  std::lock_guard lock(ConsoleMutex());
  bool print = true;
  for (ConsoleCapture* c : Captures()) {
    c->lines_.push_back({type, std::string(text)});
    // One quiet capture is enough to silence printing, even when others are not quiet.
    if (c->quiet_) print = false;
  }
  if (print) {
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", Prefix(type), static_cast<int>(text.size()), text.data());
  }
}

ConsoleCapture::ConsoleCapture(bool quiet) : quiet_(quiet) {
  std::lock_guard lock(ConsoleMutex());
  Captures().push_back(this);
}

ConsoleCapture::~ConsoleCapture() {
  std::lock_guard lock(ConsoleMutex());
  auto& c = Captures();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<ConsoleLine> ConsoleCapture::Lines() const {
  std::lock_guard lock(ConsoleMutex());
  // Returns a copy made under the lock, so later writes cannot disturb the caller.
  return lines_;
}

std::size_t ConsoleCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(ConsoleMutex());
  return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const ConsoleLine& l) {
    return l.text.find(fragment) != std::string::npos;
  }));
}

void ConsoleCapture::Clear() {
  std::lock_guard lock(ConsoleMutex());
  lines_.clear();
}

}  // namespace engine
