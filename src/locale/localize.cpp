/*
 * Turns a stored key and its arguments into label text. The setters store their values and call
 * Refresh, which runs LocalizeNow once a language is loaded and blanks the label before that. A
 * language change calls LocalizeNow directly, because the event follows a successful load.
 */
#include "locale/localize.h"

#include "app/log.h"
#include "core/errors.h"
#include "core/format.h"
#include "locale/localization.h"
#include "platform/engine/ui/graphic.h"

namespace Halvern {
namespace {

std::string JoinArgs(const std::vector<std::string>& args) {
  std::string joined;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) joined += ", ";
    joined += args[i];
  }
  return joined;
}

}  // namespace

void Localize::SetKey(std::string key) {
  if (key == key_) return;
  key_ = std::move(key);
  Refresh();
}

void Localize::SetArgs(Arguments args) {
  args_ = std::move(args);
  Refresh();
}

void Localize::Format(std::string key, Arguments args) {
  key_ = std::move(key);
  args_ = std::move(args);
  Refresh();
}

void Localize::Refresh() {
  if (Localization::Ready()) {
    LocalizeNow();
  } else {
    Show({});
  }
}

void Localize::LocalizeNow() {
  if (key_.empty()) {
    Show("[UNKNOWN]");
    return;
  }
  std::string text;
  if (!Localization::TryGet(key_, text)) {
    Show("[" + key_ + "]");
    return;
  }
  // An empty argument list counts as no arguments, so placeholders then stay in the text as
  // written.
  if (args_ && !args_->empty()) {
    try {
      // The assignment happens only if Format returns, so the handler below still has the unfilled
      // text.
      text = core::Format(text, *args_);
    } catch (const core::FormatError&) {
      Log::Errorf("[Localize] Format Key={0} With Args=[{1}] Failed", key_, JoinArgs(*args_));
      text = "<color=red>" + text + "</color>";
    }
  }
  Show(std::move(text));
}

void Localize::Show(std::string text) {
  if (auto* label = GetComponent<engine::Text>()) label->text = std::move(text);
}

void Localize::OnEnabled() {
  subscription_ = Localization::OnLanguageChanged.Add([this] { LocalizeNow(); });
  Refresh();
}

void Localize::OnDestroyed() { OnDisabled(); }

void Localize::OnDisabled() {
  if (subscription_) Localization::OnLanguageChanged.Remove(*subscription_);
  // Clearing the id lets OnDestroyed run this again after a disable.
  subscription_.reset();
}

}  // namespace Halvern
