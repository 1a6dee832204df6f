// Shared fixture: a fresh engine and a fresh pool registry per test, and templates that count
// how often they are built.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/pool/ez_pool.h"
#include "platform/engine/app.h"
#include "platform/engine/asset_store.h"
#include "platform/engine/console.h"
#include "platform/engine/object_template.h"
#include "platform/engine/scene_object.h"

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::App::Reset();
    engine::AssetStore::Reset();
    pools_ = EzPool::Create();
  }
  void TearDown() override {
    EzPool::instance.reset();
    engine::App::Reset();
    engine::AssetStore::Reset();
  }

  // A template named `name` with one child "Body"; counts its builds in built_.
  std::shared_ptr<engine::ObjectTemplate> Template(const std::string& name) {
    return std::make_shared<engine::ObjectTemplate>(name, [this](engine::SceneObject& root) {
      ++built_;
      engine::SceneObject::Create("Body", &root);
    });
  }
  std::shared_ptr<PoolInfo> Info(const std::string& name, int size, bool fixed) {
    return std::make_shared<PoolInfo>(name, Template(name), size, fixed);
  }

  engine::ConsoleCapture console_;
  std::shared_ptr<EzPool> pools_;
  int built_ = 0;
};
