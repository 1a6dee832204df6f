// Shared set-up of the watcher tests: a fresh engine, asset store and picture counts per test,
// and objects whose components are wired before they wake (as scene files do).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/app.h"
#include "platform/engine/asset_store.h"
#include "platform/engine/console.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui/picture_store.h"
#include "platform/engine/ui/screen.h"
#include "platform/engine/ui/swipe_gesture.h"

namespace Halvern::MVVM::testing {

class WatcherTest : public ::testing::Test {
 public:

  static void Clear() {
    engine::App::Reset();
    engine::AssetStore::Reset();
    engine::PictureStore::Reset();
    engine::Screen::Reset();
    engine::GestureService::Reset();
  }

  // An object built inactive, so that `wire` sets fields before OnCreate, then activated.
  static engine::SceneObject* Build(const std::string& name, const std::function<void(engine::SceneObject&)>& wire,
                                    engine::SceneObject* parent = nullptr) {
    engine::SceneObject* object = engine::SceneObject::Create(name, parent);
    object->SetActive(false);
    wire(*object);
    object->SetActive(true);
    return object;
  }

  static void Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) engine::App::Frame(dt);
  }

  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }

 protected:
  engine::ConsoleCapture console_;
};

}  // namespace Halvern::MVVM::testing
