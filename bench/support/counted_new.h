// Heap allocations counted by the replaced global operator new of counted_new.cpp (add that file
// to a benchmark's sources). Other allocators can add theirs with CountAllocation.
#pragma once

#include <cstddef>

namespace benchsupport {

std::size_t HeapAllocations();
void CountAllocation();

}  // namespace benchsupport
