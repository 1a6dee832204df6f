// Localize: shows the text of a key (with optional arguments for its placeholders) in the
// Text control of its scene object, and follows language changes while enabled. A missing key
// shows "[key]", an empty key "[UNKNOWN]"; arguments that do not fit the text's placeholders
// show the unfilled text in red and log the failure.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/event.h"
#include "platform/engine/component.h"

namespace Halvern {

class Localize final : public engine::Component {
  ENGINE_OBJECT_TYPE(Localize, engine::Component, "Halvern.Localize")

 public:
  using Arguments = std::optional<std::vector<std::string>>;

  const std::string& Key() const { return key_; }
  // Refreshes only when the key changes.
  void SetKey(std::string key);
  const Arguments& Args() const { return args_; }
  // Always refreshes.
  void SetArgs(Arguments args);
  void Format(std::string key, Arguments args);

  // The text now, or the empty string while no language is loaded.
  void Refresh();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  void LocalizeNow();
  void Show(std::string text);

  std::string key_;
  Arguments args_;
  std::optional<core::Event<>::Id> subscription_;
};

}  // namespace Halvern
