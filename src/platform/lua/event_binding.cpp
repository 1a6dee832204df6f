/*
 * Remembers, per VM and event address, which script function got which subscription id, so Remove
 * can turn a function back into an id.
 */
#include "platform/lua/event_binding.h"

#include "platform/lua/vm_state.h"

namespace engine::lua::detail {

void RecordSubscription(lua_State* L, const void* event, const ScriptRef& handler, std::uint64_t id,
                        const std::shared_ptr<void>& alive) {
  StateOf(L).subscriptions[event].push_back({handler, id, alive});
}

std::optional<std::uint64_t> TakeSubscription(lua_State* L, const void* event, const ScriptRef& handler) {
  auto& all = StateOf(L).subscriptions;
  auto found = all.find(event);
  if (found == all.end()) return std::nullopt;
  auto& entries = found->second;
  // Entries whose native handler is gone are dropped first, so a stale id is not returned, even if
  // another event now has this address.
  std::erase_if(entries, [](const VmState::Subscription& entry) { return entry.alive.expired(); });
  std::optional<std::uint64_t> id;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (it->handler.SameValue(handler)) {
      id = it->id;
      // A reverse iterator's base() lies one past its element, so the step forward makes it point
      // at the match.
      entries.erase(std::next(it).base());
      break;
    }
  }
  if (entries.empty()) all.erase(found);
  return id;
}

}  // namespace engine::lua::detail
