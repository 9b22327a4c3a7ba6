#pragma once
// Gives memory that malloc holds free back to the system. glibc's free() returns pages only from
// the top of a heap: what is freed below a block still in use stays resident (the start-up's
// decoded assets, parsed replies and layout scratch, for instance) until malloc_trim walks the
// heaps. A trim costs a walk over every arena, so it runs only once enough was freed.
#include <cstddef>

namespace heap_trim {

// What is worth a walk over the heaps.
inline constexpr std::size_t kWorthwhileBytes = std::size_t{1} << 20;

// Bytes malloc holds free in all its arenas, resident or already given back.
std::size_t free_heap_bytes();

class HeapTrimmer {
 public:
  // Counts from what malloc holds free now.
  explicit HeapTrimmer(std::size_t worthwhile = kWorthwhileBytes) : HeapTrimmer(worthwhile, free_heap_bytes()) {}
  // Counts from `free_bytes` (0: all that is free now counts as freed).
  HeapTrimmer(std::size_t worthwhile, std::size_t free_bytes) : worthwhile_(worthwhile), free_after_trim_(free_bytes) {}

  // Trims when at least `worthwhile` bytes were freed since the last trim, or since the trimmer
  // was made (free bytes taken again in the meantime count afresh once freed). True when it trimmed.
  bool tick();

 private:
  std::size_t worthwhile_;
  std::size_t free_after_trim_;
};

// Every `seconds`, a tick of one trimmer on the default main loop, for the life of the process.
void trim_periodically(unsigned seconds);

}  // namespace heap_trim
