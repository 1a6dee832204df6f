// Allocation of table rows from one shared arena: the rows of a load are carved one after the
// other out of a few large blocks instead of one heap allocation each, and never freed one by
// one. Every allocator copy (std::allocate_shared keeps one beside each row) holds the arena, so
// the blocks live exactly as long as the last row made from them, however long users keep rows.
//
// Allocate from one thread at a time (a load); rows may be released on any thread.
#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>

class RowArena {
 public:
  explicit RowArena(std::size_t firstBlockBytes = kFirstBlockBytes) : resource_(firstBlockBytes) {}

  void* Allocate(std::size_t bytes, std::size_t alignment) { return resource_.allocate(bytes, alignment); }

 private:
  static constexpr std::size_t kFirstBlockBytes = 64 * 1024;

  std::pmr::monotonic_buffer_resource resource_;
};

template <typename T>
class RowAllocator {
 public:
  using value_type = T;

  explicit RowAllocator(std::shared_ptr<RowArena> arena) : arena_(std::move(arena)) {}
  template <typename U>
  RowAllocator(const RowAllocator<U>& other) : arena_(other.Arena()) {}  // NOLINT: rebinding copies

  T* allocate(std::size_t n) { return static_cast<T*>(arena_->Allocate(n * sizeof(T), alignof(T))); }
  void deallocate(T*, std::size_t) noexcept {}

  const std::shared_ptr<RowArena>& Arena() const { return arena_; }

  template <typename U>
  friend bool operator==(const RowAllocator& a, const RowAllocator<U>& b) {
    return a.arena_ == b.Arena();
  }

 private:
  std::shared_ptr<RowArena> arena_;
};
