// Shared pieces of the script host tests: the process-wide LuaManager (singletons live once per
// process) reset to a fresh VM for every test, an in-memory loader, and a log recorder.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/log.h"
#include "platform/engine/app.h"
#include "platform/engine/console.h"
#include "script/lua_loader.h"
#include "script/lua_manager.h"

namespace scripttest {

// Serves files from a map and records every path asked for.
class MemoryLoader : public Halvern::LuaLoader {
 public:
  std::optional<core::Bytes> LoadFile(std::string filePath) override {
    asked.push_back(filePath);
    auto found = files.find(filePath);
    if (found == files.end()) return std::nullopt;
    return core::ToBytes(found->second);
  }
  std::map<std::string, std::string> files;
  std::vector<std::string> asked;
};

class RecordingLogger : public Halvern::Logger {
 public:
  void WriteLog(Halvern::LogLevel level, const std::string& message) override {
    std::lock_guard lock(mutex_);
    lines.push_back({level, message});
  }
  std::size_t Count(Halvern::LogLevel level) {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const auto& line : lines) count += line.first == level ? 1 : 0;
    return count;
  }
  std::vector<std::pair<Halvern::LogLevel, std::string>> lines;

 private:
  std::mutex mutex_;
};

class ScriptTest : public ::testing::Test {
 protected:
  ScriptTest() : manager_(*Halvern::LuaManager::Instance()) {
    manager_.Reset();
    Halvern::Log::AddLogger(log_);
  }
  ~ScriptTest() override { Halvern::Log::RemoveLogger(log_); }

  // A loader with the game's search paths over the given files, installed on the manager.
  std::shared_ptr<MemoryLoader> InstallLoader(std::map<std::string, std::string> files) {
    auto loader = std::make_shared<MemoryLoader>();
    loader->AddSearchPath("Lua");
    loader->AddSearchPath("Lua/Shared");
    loader->files = std::move(files);
    manager_.AddLoader(loader);
    return loader;
  }

  engine::lua::Variant Run(const std::string& code) {
    auto results = manager_.LuaEnv().DoString(code);
    return results.empty() ? engine::lua::Variant() : results.front();
  }

  Halvern::LuaManager& manager_;
  std::shared_ptr<RecordingLogger> log_ = std::make_shared<RecordingLogger>();
  engine::ConsoleCapture console_;
};

}  // namespace scripttest
