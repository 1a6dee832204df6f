// ViewWatcherCollector: the list of a view's watchers with the model path of each, as the view
// was built. Collect writes the paths into the watchers and returns them in list order.
#pragma once

#include <string>
#include <vector>

#include "core/list.h"
#include "mvvm/view_watcher.h"
#include "platform/engine/ref.h"

namespace Halvern::MVVM {

class ViewWatcherCollector : public engine::Component {
  ENGINE_OBJECT_TYPE(ViewWatcherCollector, engine::Component, "Halvern.MVVM.ViewWatcherCollector")

 public:
  struct WatcherBindField {
    engine::Ref<ViewWatcher> watcher;
    std::string type;  // chosen when the view was built; unused natively
    std::string path;
  };

  std::vector<WatcherBindField> WatcherBindList;

  // Without resetPath, the list built before (the same list object) if there is one.
  // Otherwise a new list: each entry's watcher gets the entry's path, in order; a watcher named
  // twice is listed twice and keeps the later path. Entries whose watcher is gone are skipped.
  core::List<engine::Ref<ViewWatcher>> Collect(bool resetPath);

 private:
  core::List<engine::Ref<ViewWatcher>> watcherList_;
  bool built_ = false;
};

}  // namespace Halvern::MVVM
