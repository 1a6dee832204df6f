// Watchers that set one property of a text or an image from the model.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mvvm/component_watcher.h"
#include "platform/engine/ui/graphic.h"

namespace Halvern::MVVM {

// Puts a string model value into the target text. Without a Target the value is dropped, not kept
// for later, and the same holds for the other watchers here.
class TextWatcher final : public ComponentWatcher<engine::Text>, public INotifyModelChanged<std::string> {
  ENGINE_OBJECT_TYPE(TextWatcher, ViewWatcher, "Halvern.MVVM.TextWatcher")

 public:
  void OnModelChanged(std::string value) override {
    if (Target) Target->text = std::move(value);
  }
};

// Replaces the whole colour of a text. From scripts only a colour value reaches it, as this is the
// one form it implements.
class TextColorWatcher final : public ComponentWatcher<engine::Text>, public INotifyModelChanged<engine::Color> {
  ENGINE_OBJECT_TYPE(TextColorWatcher, ViewWatcher, "Halvern.MVVM.TextColorWatcher")

 public:
  void OnModelChanged(engine::Color value) override {
    if (Target) Target->color = value;
  }
};

// The image counterpart of TextColorWatcher; the two differ only in the type of Target.
class ImageColorWatcher final : public ComponentWatcher<engine::Image>, public INotifyModelChanged<engine::Color> {
  ENGINE_OBJECT_TYPE(ImageColorWatcher, ViewWatcher, "Halvern.MVVM.ImageColorWatcher")

 public:
  void OnModelChanged(engine::Color value) override {
    if (Target) Target->color = value;
  }
};

// Takes a float, so a script integer works too: 1 arrives as 1.0.
class ImageFillWatcher final : public ComponentWatcher<engine::Image>, public INotifyModelChanged<float> {
  ENGINE_OBJECT_TYPE(ImageFillWatcher, ViewWatcher, "Halvern.MVVM.ImageFillWatcher")

 public:
  // Goes through the setter rather than a field, and passes the value on without limiting it to a
  // range here.
  void OnModelChanged(float value) override {
    if (Target) Target->SetFillAmount(value);
  }
};

// Takes only booleans; a script passing 0 or 1 gets an error from the dispatch, not a conversion.
class ImageRaycastWatcher final : public ComponentWatcher<engine::Image>, public INotifyModelChanged<bool> {
  ENGINE_OBJECT_TYPE(ImageRaycastWatcher, ViewWatcher, "Halvern.MVVM.ImageRaycastWatcher")

 public:
  void OnModelChanged(bool value) override {
    if (Target) Target->raycastTarget = value;
  }
};

// Empty: no material; otherwise MaterialFinder's material of that name (none when not found).
class ImageMaterialWatcher final : public ComponentWatcher<engine::Image>, public INotifyModelChanged<std::string> {
  ENGINE_OBJECT_TYPE(ImageMaterialWatcher, ViewWatcher, "Halvern.MVVM.ImageMaterialWatcher")

 public:
  void OnModelChanged(std::string value) override;
};

// The material of the watcher's own list with that name (the last one if several match), none
// when no name matches; an empty list is an error.
std::shared_ptr<engine::Material> PickListedMaterial(const std::vector<std::shared_ptr<engine::Material>>& list,
                                                     const std::string& name, const std::string& objectName);

// Picks from its own List_material, whereas ImageMaterialWatcher asks MaterialFinder. The two
// class names differ by a single letter, so check which one a view uses before changing either.
class ImageMeterialWatcher final : public ComponentWatcher<engine::Image>, public INotifyModelChanged<std::string> {
  ENGINE_OBJECT_TYPE(ImageMeterialWatcher, ViewWatcher, "Halvern.MVVM.ImageMeterialWatcher")

 public:
  // Candidates matched by their Name(); null entries are allowed and skipped.
  std::vector<std::shared_ptr<engine::Material>> List_material;
  void OnModelChanged(std::string value) override {
    // A name without a match clears the current material instead of keeping it. Name() only labels
    // the logged error for an empty list.
    if (Target) Target->material = PickListedMaterial(List_material, value, Name());
  }
};

// The same lookup for a text's material, sharing PickListedMaterial so that both watchers treat
// duplicates and misses alike.
class TextMeterialWatcher final : public ComponentWatcher<engine::Text>, public INotifyModelChanged<std::string> {
  ENGINE_OBJECT_TYPE(TextMeterialWatcher, ViewWatcher, "Halvern.MVVM.TextMeterialWatcher")

 public:
  std::vector<std::shared_ptr<engine::Material>> List_material;
  void OnModelChanged(std::string value) override {
    if (Target) Target->material = PickListedMaterial(List_material, value, Name());
  }
};

}  // namespace Halvern::MVVM
