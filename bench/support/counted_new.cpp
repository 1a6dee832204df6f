#include "counted_new.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> allocations{0};
}

namespace benchsupport {
std::size_t HeapAllocations() { return allocations.load(std::memory_order_relaxed); }
void CountAllocation() { allocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace benchsupport

// The replacements pair malloc with free; GCC cannot see that new and delete are both replaced.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  benchsupport::CountAllocation();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
