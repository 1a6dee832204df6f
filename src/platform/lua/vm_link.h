// What a handle to a script value knows about its VM: the main thread while the VM lives (null
// once it is closed) and its generation. Handles share one link per VM, so closing the VM makes
// every handle of it inert at once.
#pragma once

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/lua/lua_api.h"

namespace engine::lua {

struct VmLink {
  lua_State* state = nullptr;  // written only on the VM's thread
  std::uint64_t generation = 0;
  std::thread::id thread;

  // References dropped on other threads wait here until the VM's next tick.
  std::mutex pendingMutex;
  std::vector<int> pendingReleases;

  bool Alive() const { return state != nullptr; }
  bool OnVmThread() const { return std::this_thread::get_id() == thread; }
};

}  // namespace engine::lua
