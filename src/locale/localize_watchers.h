// Watchers that let a view-model drive a Localize component (their Target): LocalizeWatcher sets
// its key (a string), or from a table of strings its key and arguments; LocalizeArgsWatcher sets
// its arguments from a number, a string or a table of strings.
#pragma once

#include <string>

#include "locale/localize.h"
#include "mvvm/component_watcher.h"

namespace Halvern {

class LocalizeWatcher final : public MVVM::ComponentWatcher<Localize>,
                              public MVVM::INotifyModelChanged<std::string>,
                              public MVVM::INotifyModelChanged<MVVM::ModelStrings> {
  ENGINE_OBJECT_TYPE(LocalizeWatcher, MVVM::ViewWatcher, "Halvern.LocalizeWatcher")

 public:
  void OnModelChanged(std::string value) override;
  // No strings: nothing; one: the key; more: the first is the key (written even when
  // unchanged), the rest the arguments, then the target refreshes.
  void OnModelChanged(MVVM::ModelStrings value) override;
};

class LocalizeArgsWatcher final : public MVVM::ComponentWatcher<Localize>,
                                  public MVVM::INotifyModelChanged<int>,
                                  public MVVM::INotifyModelChanged<std::string>,
                                  public MVVM::INotifyModelChanged<MVVM::ModelStrings> {
  ENGINE_OBJECT_TYPE(LocalizeArgsWatcher, MVVM::ViewWatcher, "Halvern.LocalizeArgsWatcher")

 public:
  void OnModelChanged(int value) override;
  void OnModelChanged(std::string value) override;
  void OnModelChanged(MVVM::ModelStrings value) override;
};

}  // namespace Halvern
