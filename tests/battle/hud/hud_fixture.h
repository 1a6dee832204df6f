// Shared fixture: a fresh engine, asset store, picture store, render stock and pool registry
// per test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/hud/res_fly.h"
#include "battle/pool/ez_pool.h"
#include "platform/engine/app.h"
#include "platform/engine/asset_store.h"
#include "platform/engine/console.h"
#include "platform/engine/object_template.h"
#include "platform/engine/render_target.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/shader.h"
#include "platform/engine/ui/picture_store.h"
#include "platform/engine/ui/screen.h"

class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::App::Reset();
    engine::AssetStore::Reset();
    engine::PictureStore::Reset();
    engine::RenderTarget::Reset();
    engine::ShaderLibrary::Reset();
    engine::Screen::Reset();
    pools_ = EzPool::Create();
  }
  void TearDown() override {
    ResFly::SetRandom(nullptr);
    EzPool::instance.reset();
    engine::App::Reset();
    engine::AssetStore::Reset();
    engine::PictureStore::Reset();
    engine::RenderTarget::Reset();
    engine::ShaderLibrary::Reset();
    engine::Screen::Reset();
  }

  // A pool of `size` icons named `name`, each with a child "Glow".
  void AddIconPool(const std::string& name, int size = 4) {
    auto icon = std::make_shared<engine::ObjectTemplate>(name, [](engine::SceneObject& root) {
      engine::SceneObject::Create("Glow", &root);
    });
    EzPool::AddPool(std::make_shared<PoolInfo>(name, icon, size, true));
  }

  // Frames of dt until `seconds` of game time have passed since the test began.
  void RunUntil(float seconds, float dt = 0.02f) {
    while (engine::App::Time() + dt / 2 < seconds) engine::App::Frame(dt);
  }

  engine::ConsoleCapture console_;
  std::shared_ptr<EzPool> pools_;
};
