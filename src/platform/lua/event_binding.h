// The script side of core::Event<A...>: the userdata an event member reads as, with Add(fn)
// and Remove(fn). A script handler becomes a native handler calling the function; Remove
// finds the subscription by function identity (the most recent one when added twice). Handlers
// of a reset VM stay subscribed but do nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/event.h"
#include "platform/lua/class_builder.h"
#include "platform/lua/script_function.h"

namespace engine::lua {

// An event is reached in place (its userdata refers to the member), never copied.
template <typename... A>
struct ValueSemantics<core::Event<A...>> : std::false_type {};

namespace detail {

void RecordSubscription(lua_State* L, const void* event, const ScriptRef& handler, std::uint64_t id,
                        const std::shared_ptr<void>& alive);
std::optional<std::uint64_t> TakeSubscription(lua_State* L, const void* event, const ScriptRef& handler);

}  // namespace detail

template <typename... A>
void EnsureEventBinding() {
  using E = core::Event<A...>;
  TypeBinding& binding = TypeOf<E>();
  if (!binding.members.empty()) return;
  std::string label = "Event(";
  bool first = true;
  ((label += (first ? "" : ", ") + Stack<std::remove_cvref_t<A>>::Name(), first = false), ...);
  binding.label = label + ")";
  ClassBuilder<E>(binding)
      .Method("Add",
              [](E& event, lua_State* L, ScriptFunction handler) {
                if (handler.Empty()) throw std::runtime_error("Add needs a function");
                auto alive = std::make_shared<char>();
                const auto id = event.Add([handler, alive](A... args) { handler.Call(args...); });
                detail::RecordSubscription(L, &event, handler, id, alive);
              })
      .Method("Remove",
              [](E& event, lua_State* L, ScriptFunction handler) {
                if (handler.Empty()) return;
                if (const auto id = detail::TakeSubscription(L, &event, handler)) event.Remove(*id);
              })
      // Every handler, native ones included; script subscriptions lapse with their handlers.
      .Method("Clear", [](E& event) { event.Clear(); });
}

}  // namespace engine::lua
