#include "framework/heap_trim.hpp"

#include <glib.h>
#include <malloc.h>

namespace heap_trim {

std::size_t free_heap_bytes() {
  const struct mallinfo2 info = mallinfo2();
  return info.fordblks + info.fsmblks;
}

bool HeapTrimmer::tick() {
  const std::size_t free_now = free_heap_bytes();
  // Free bytes reused since the last trim are resident again when freed anew.
  if (free_now < free_after_trim_) free_after_trim_ = free_now;
  if (free_now - free_after_trim_ < worthwhile_) return false;
  malloc_trim(0);
  free_after_trim_ = free_heap_bytes();
  return true;
}

void trim_periodically(unsigned seconds) {
  g_timeout_add_seconds(
      seconds,
      [](gpointer trimmer) -> gboolean {
        static_cast<HeapTrimmer*>(trimmer)->tick();
        return G_SOURCE_CONTINUE;
      },
      new HeapTrimmer(kWorthwhileBytes, 0));  // lives as long as the process; what start-up freed counts
}

}  // namespace heap_trim
