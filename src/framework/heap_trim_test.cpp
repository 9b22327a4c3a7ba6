// Giving freed heap memory back: memory freed below a block still in use leaves the process's
// resident set only through a trim, and a trim runs only once enough was freed.
#include "framework/heap_trim.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// The process's resident anonymous memory (its heaps among it).
std::size_t resident_anonymous_bytes() {
  std::ifstream in("/proc/self/smaps_rollup");
  std::string key;
  std::size_t kib = 0;
  while (in >> key) {
    if (key == "Anonymous:") {
      in >> kib;
      return kib * 1024;
    }
    in.ignore(4096, '\n');
  }
  return 0;
}

// `bytes` in 8 KiB blocks (below malloc's mmap threshold: they come from a heap), each written,
// then one more block that stays: freeing the others leaves them below it, where free() alone
// cannot give them back.
class FreedBelowAPin {
 public:
  explicit FreedBelowAPin(std::size_t bytes) {
    for (std::size_t i = 0; i < bytes / kBlock; ++i) {
      void* block = std::malloc(kBlock);
      std::memset(block, 0x5a, kBlock);
      blocks_.push_back(block);
    }
    pin_ = std::malloc(kBlock);
    std::memset(pin_, 0x5a, kBlock);
    for (void* block : blocks_) std::free(block);
  }
  ~FreedBelowAPin() { std::free(pin_); }

 private:
  static constexpr std::size_t kBlock = 8 * 1024;
  std::vector<void*> blocks_;
  void* pin_;
};

// Each test runs on a thread of its own, so its blocks share an arena with nobody else's.
template <typename Fn>
void on_own_thread(Fn fn) {
  std::thread(fn).join();
}

TEST(HeapTrim, GivesBackMemoryFreedBelowABlockInUse) {
  on_own_thread([] {
    heap_trim::HeapTrimmer trimmer;
    FreedBelowAPin freed(32 * kMiB);
    const std::size_t before = resident_anonymous_bytes();
    ASSERT_GE(heap_trim::free_heap_bytes(), 32 * kMiB);
    EXPECT_TRUE(trimmer.tick());
    const std::size_t after = resident_anonymous_bytes();
    EXPECT_LE(after + 16 * kMiB, before) << "resident before " << before / kMiB << " MiB, after " << after / kMiB;
  });
}

TEST(HeapTrim, TrimsOnlyOnceEnoughWasFreedSinceTheLastTrim) {
  on_own_thread([] {
    heap_trim::HeapTrimmer trimmer(8 * kMiB);
    {
      FreedBelowAPin little(2 * kMiB);
      EXPECT_FALSE(trimmer.tick()) << "2 MiB freed is below the 8 MiB worth a trim";
      FreedBelowAPin more(12 * kMiB);
      EXPECT_TRUE(trimmer.tick());
      EXPECT_FALSE(trimmer.tick()) << "nothing was freed since the last trim";
    }
  });
}

}  // namespace
