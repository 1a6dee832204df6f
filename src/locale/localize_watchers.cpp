/*
 * Passes view-model values on to the Localize target, moving the strings along, and drops them
 * while no target is set.
 */
#include "locale/localize_watchers.h"

#include <utility>
#include <vector>

namespace Halvern {

void LocalizeWatcher::OnModelChanged(std::string value) {
  if (Target) Target->SetKey(std::move(value));
}

void LocalizeWatcher::OnModelChanged(MVVM::ModelStrings value) {
  if (!Target || value.items.empty()) return;
  // SetKey keeps the arguments set earlier and skips the refresh when the key is the same.
  if (value.items.size() == 1) {
    Target->SetKey(std::move(value.items.front()));
    return;
  }
  // The strings "gold", "5", "10" give the key "gold" and the arguments "5" and "10".
  std::string key = std::move(value.items.front());
  std::vector<std::string> args(std::make_move_iterator(value.items.begin() + 1),
                                std::make_move_iterator(value.items.end()));
  Target->Format(std::move(key), std::move(args));
}

void LocalizeArgsWatcher::OnModelChanged(int value) {
  if (Target) Target->SetArgs(std::vector<std::string>{std::to_string(value)});
}

void LocalizeArgsWatcher::OnModelChanged(std::string value) {
  if (Target) Target->SetArgs(std::vector<std::string>{std::move(value)});
}

void LocalizeArgsWatcher::OnModelChanged(MVVM::ModelStrings value) {
  if (Target) Target->SetArgs(std::move(value.items));
}

}  // namespace Halvern
