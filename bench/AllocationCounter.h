#pragma once
// Every heap allocation of the benchmark program is counted, so a benchmark can report how many
// its measured work made (the global operator new is replaced in AllocationCounter.cpp).

#include <cstdint>

namespace Cordelo::BenchSupport {

/// Allocations through operator new since the program started.
std::uint64_t AllocationCount();

/// While on, every allocation also writes its size and call stack to the standard error (the
/// frames as offsets into the program, for addr2line), to find what a measured part allocates.
void TraceAllocations(bool on);

} // namespace Cordelo::BenchSupport
