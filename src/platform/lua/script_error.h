// Errors crossing the boundary between scripts and native code.
#pragma once

#include <stdexcept>
#include <string>

namespace engine::lua {

// A Lua error as native callers see it: the script's message and the traceback where it was
// raised. what() is the message, a newline, then the traceback.
class ScriptError : public std::runtime_error {
 public:
  ScriptError(std::string message, std::string traceback)
      : std::runtime_error(traceback.empty() ? message : message + "\n" + traceback),
        message_(std::move(message)),
        traceback_(std::move(traceback)) {}

  const std::string& Message() const { return message_; }
  const std::string& Traceback() const { return traceback_; }

 private:
  std::string message_;
  std::string traceback_;
};

// A script value that does not convert to the native type asked for. `index` is the Lua stack
// slot it came from, so that a call from Lua can name the bad argument.
class ConversionError : public std::runtime_error {
 public:
  ConversionError(int index, const std::string& message) : std::runtime_error(message), index_(index) {}
  int Index() const { return index_; }

 private:
  int index_;
};

// Use of a script-side handle to an engine object after the engine destroyed it.
class DestroyedObjectError : public std::runtime_error {
 public:
  DestroyedObjectError() : std::runtime_error("object destroyed") {}
};

}  // namespace engine::lua
