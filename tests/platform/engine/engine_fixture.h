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
  // Outlives the objects: TearDown's reset still runs their OnDisable/OnDestroy.
  std::vector<std::string> journal_;
};

// Appends "<label>:<hook>" to a shared journal for every hook call.
class Recorder : public Component {
  ENGINE_OBJECT_TYPE(Recorder, Component, "Test.Recorder")

 public:
  Recorder() = default;
  Recorder(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) {
    if (journal_ != nullptr) journal_->push_back(label_ + ":" + hook);
  }
  std::vector<std::string>* journal_ = nullptr;
  std::string label_;
};

}  // namespace engine::testing
