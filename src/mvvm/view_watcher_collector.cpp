/*
 * Writes the bound paths into a view's watchers and keeps the resulting list for later calls.
 */
#include "mvvm/view_watcher_collector.h"

namespace Halvern::MVVM {

core::List<engine::Ref<ViewWatcher>> ViewWatcherCollector::Collect(bool resetPath) {
  // A separate flag, because an empty list is also a valid built result.
  if (!resetPath && built_) return watcherList_;
  core::List<engine::Ref<ViewWatcher>> list;
  for (const WatcherBindField& entry : WatcherBindList) {
    ViewWatcher* watcher = entry.watcher.Get();
    if (watcher == nullptr) continue;
    watcher->Path = entry.path;
    list.Add(engine::Ref<ViewWatcher>(watcher));
  }
  watcherList_ = list;
  built_ = true;
  return watcherList_;
}

}  // namespace Halvern::MVVM
