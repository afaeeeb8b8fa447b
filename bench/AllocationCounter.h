#pragma once
// Every heap allocation of the benchmark program is counted, so a benchmark can report how many
// its measured work made (the global operator new is replaced in AllocationCounter.cpp).

#include <cstdint>

namespace Cordelo::BenchSupport {

/// Allocations through operator new since the program started.
std::uint64_t AllocationCount();

} // namespace Cordelo::BenchSupport
