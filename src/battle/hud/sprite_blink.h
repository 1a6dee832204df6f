// SpriteBlink: a shine that sweeps over an interface image. Blinking gives the image the shine
// material (loaded once by key, on first use) and sets the component's shine parameters on it;
// stopping removes the image's own material. Enabling the component starts blinking, disabling
// stops it. At most one material load is pending at a time, and a load that completes after
// blinking was stopped only stores the material. Without an image nothing happens.
#pragma once

#include <memory>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/ui/picture_assets.h"

class SpriteBlink final : public engine::Component {
  ENGINE_OBJECT_TYPE(SpriteBlink, engine::Component, "SpriteBlink")

 public:
  static constexpr const char* kMaterialKey = "uiblink_mat";

  engine::Color glossColor{0.78039217f, 0.78039217f, 0.78039217f, 1};
  float gossRotation = 150;
  float glossWidth = 1;
  float glossProgressFrom = 9;
  float glossProgressTo = 1;
  float glossTime = 19;
  float glossDelay = 0;
  std::shared_ptr<engine::Material> material;

  // The shader property ids, one set per program.
  static int glossColorId;
  static int glossRotationId;
  static int glossWidthId;
  static int glossProgressFromId;
  static int glossProgressToId;
  static int glossTimeId;
  static int glossDelayId;

  bool Blink() const { return blink_; }
  void SetBlink(bool blink);
  // Gives the image m and sets the shine parameters on it.
  void SetMaterial(const std::shared_ptr<engine::Material>& m);
  // Looks the shader property ids up by name.
  static void Initialize();
  // A material load has been started and has not completed.
  bool IsLoading() const { return loading_; }

 protected:
  void OnEnabled() override { SetBlink(true); }
  void OnDisabled() override { SetBlink(false); }

 private:
  bool blink_ = false;
  bool loading_ = false;
};
