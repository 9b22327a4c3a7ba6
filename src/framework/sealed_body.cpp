#include "sealed_body.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "text.hpp"

namespace {

struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

std::string system_error(const char* what) { return concat(what, ": ", std::strerror(errno)); }

}  // namespace

int sealed_body_seals() { return F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK; }

std::expected<int, std::string> make_sealed_body(const void* data, std::size_t size) {
  const int fd = ::memfd_create("zentrova-one-body", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return std::unexpected(system_error("cannot make the body's memory file"));
  FdCloser closer{fd};
  const auto* from = static_cast<const char*>(data);
  for (std::size_t written = 0; written < size;) {
    const ssize_t n = ::write(fd, from + written, size - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::unexpected(system_error("cannot write the body's memory file"));
    written += static_cast<std::size_t>(n);
  }
  if (::fcntl(fd, F_ADD_SEALS, sealed_body_seals() | F_SEAL_SEAL) != 0)
    return std::unexpected(system_error("cannot seal the body's memory file"));
  closer.fd = -1;
  return fd;
}

std::expected<Bytes, std::string> take_sealed_body(int fd, std::size_t size, std::size_t most) {
  if (fd < 0) return std::unexpected(std::string("the body's memory file is missing"));
  FdCloser closer{fd};
  if (size > most) return std::unexpected(concat("the body is too large (", size, " bytes; at most ", most, ")"));
  // Unsealed, the page's process could still change the bytes while the shell reads them, or
  // shrink the file under the mapping.
  const int seals = ::fcntl(fd, F_GET_SEALS);
  if (seals < 0 || (seals & sealed_body_seals()) != sealed_body_seals())
    return std::unexpected(std::string("the body's memory file is not sealed"));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::size_t>(info.st_size) != size)
    return std::unexpected(concat("the body's memory file holds ", info.st_size, " bytes, not ", size));
  if (size == 0) return Bytes{};
  void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0);
  if (mapped == MAP_FAILED) return std::unexpected(system_error("cannot map the body's memory file"));
  const auto* bytes = static_cast<const std::uint8_t*>(mapped);
  Bytes body;
  body.reserve(size);
  // Fresh memory costs a fault a page: in huge pages a large body takes a few hundred faults
  // instead of tens of thousands (the advice is only a hint; without it the copy is the same).
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  const auto start = (reinterpret_cast<std::uintptr_t>(body.data()) + kHuge - 1) & ~(kHuge - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(body.data()) + size) & ~(kHuge - 1);
  if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
  body.insert(body.end(), bytes, bytes + size);
  ::munmap(mapped, size);
  return body;
}
