// A raw body in a sealed memory file: taken byte for byte when sealed and of the size announced,
// refused with a plain error otherwise; the descriptor is closed on every path and nothing kept.
#include "framework/sealed_body.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/byte_patterns.hpp"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using zo_test::every_byte;

// EBADF means the number names no open descriptor. Ask before anything else is opened, since the
// kernel may hand the same number out again.
bool is_closed(int fd) { return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

// The count includes the descriptor the directory iterator itself holds open. That extra one is
// there in each call, so a count taken before and one taken after can still be compared.
std::size_t open_descriptors() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// A memfd holding `bytes` with the given seals (0: none).
int memfd_with(const Bytes& bytes, int seals) {
  // Without MFD_ALLOW_SEALING the kernel refuses to add seals to the file.
  const int fd = ::memfd_create("test-body", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  // The seals come after the write, because F_SEAL_WRITE would make the write fail.
  if (seals) EXPECT_EQ(::fcntl(fd, F_ADD_SEALS, seals), 0);
  return fd;
}

// 1 GiB, far above the sizes used here, so the cap only decides the case that passes a smaller
// one.
constexpr std::size_t kMost = std::size_t{1} << 30;

TEST(SealedBody, ComesThroughByteForByteAndTheDescriptorIsClosed) {
  // Nothing at all, a single byte, 1 MiB plus 7 so that the end falls inside a page, and 5 MiB.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, (std::size_t{1} << 20) + 7, std::size_t{5} << 20}) {
    const Bytes sent = every_byte(size);
    // Counted before the body is made, so a descriptor leaked by either function shows in the
    // final comparison.
    const auto before = open_descriptors();
    auto fd = make_sealed_body(sent.data(), sent.size());
    ASSERT_TRUE(fd) << fd.error();
    // Nobody can write to it any more, the sender included.
    EXPECT_EQ(::write(*fd, "x", 1), -1) << size;
    auto taken = take_sealed_body(*fd, size, kMost);
    ASSERT_TRUE(taken) << taken.error();
    EXPECT_TRUE(*taken == sent) << size << " bytes came back changed";
    EXPECT_TRUE(is_closed(*fd));
    EXPECT_EQ(open_descriptors(), before);
  }
}

TEST(SealedBody, RefusesWhatIsNotASealedBodyOfTheAnnouncedSize) {
  const Bytes body = every_byte(4096);
  const int all = F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK;
  // `make` is a function so that each descriptor is created inside the loop, after the open
  // descriptors were counted.
  struct Case {
    const char* what;
    std::function<int()> make;
    std::size_t size;
    std::size_t most;
    std::string error;
  };
  const Case cases[] = {
      {"no descriptor", [] { return -1; }, 4096, kMost, "the body's memory file is missing"},
      {"unsealed", [&] { return memfd_with(body, 0); }, 4096, kMost, "the body's memory file is not sealed"},
      {"still writable", [&] { return memfd_with(body, F_SEAL_GROW | F_SEAL_SHRINK); }, 4096, kMost,
       "the body's memory file is not sealed"},
      {"can still shrink", [&] { return memfd_with(body, F_SEAL_WRITE | F_SEAL_GROW); }, 4096, kMost,
       "the body's memory file is not sealed"},
      {"a pipe, not a memory file",
       [] {
         int ends[2];
         // A pipe has no seals to report. The write end is closed at once, leaving the returned
         // read end as the only descriptor to account for.
         EXPECT_EQ(::pipe(ends), 0);
         ::close(ends[1]);
         return ends[0];
       },
       4096, kMost, "the body's memory file is not sealed"},
      {"shorter than announced", [&] { return memfd_with(body, all); }, 4097, kMost,
       "the body's memory file holds 4096 bytes, not 4097"},
      {"longer than announced", [&] { return memfd_with(body, all); }, 4095, kMost,
       "the body's memory file holds 4096 bytes, not 4095"},
      {"over the cap", [&] { return memfd_with(body, all); }, 4096, 4095,
       "the body is too large (4096 bytes; at most 4095)"},
  };
  for (const auto& c : cases) {
    const auto before = open_descriptors();
    const int fd = c.make();
    auto taken = take_sealed_body(fd, c.size, c.most);
    ASSERT_FALSE(taken) << c.what;
    EXPECT_EQ(taken.error(), c.error) << c.what;
    if (fd >= 0) EXPECT_TRUE(is_closed(fd)) << c.what;
    // Holds for the refused bodies too: the count must return to what it was before `make` ran.
    EXPECT_EQ(open_descriptors(), before) << c.what;
  }
}

}  // namespace
