// Shared fixture: a fresh engine per test and a component that records its lifecycle calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/app.h"
#include "platform/engine/console.h"
#include "platform/engine/scene_object.h"

namespace engine::testing {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { App::Reset(); }
  void TearDown() override { App::Reset(); }
  ConsoleCapture console_;
  // Outlives the objects: TearDown's reset still runs their OnDisabled/OnDestroyed.
  std::vector<std::string> journal_;
};

// Appends "<label>:<hook>" to a shared journal for every hook call.
class Recorder : public Component {
  ENGINE_OBJECT_TYPE(Recorder, Component, "Test.Recorder")

 public:
  Recorder() = default;
  Recorder(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

 protected:
  void OnCreate() override { Note("OnCreate"); }
  void OnEnabled() override { Note("OnEnabled"); }
  void OnFirstFrame() override { Note("OnFirstFrame"); }
  void Update() override { Note("Update"); }
  void AfterFrame() override { Note("AfterFrame"); }
  void OnDisabled() override { Note("OnDisabled"); }
  void OnDestroyed() override { Note("OnDestroyed"); }

 private:
  void Note(const char* hook) {
    if (journal_ != nullptr) journal_->push_back(label_ + ":" + hook);
  }
  std::vector<std::string>* journal_ = nullptr;
  std::string label_;
};

}  // namespace engine::testing
