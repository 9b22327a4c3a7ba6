/*
 * Owns a temporary file's descriptor and name from create() until commit() or destruction, with
 * any number of write() calls between. An open fd_ means writing is still possible; a non-empty
 * temp_path_ means there is a file to delete. discard() acts on whichever is left after success,
 * failure or a move.
 */
#include "desktop/replacement_file.hpp"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace desktop {
namespace {

// Room for ".", ".XXXXXX.part" and the name inside the usual 255-byte limit.
constexpr std::size_t kMaxNameInTemp = 200;

std::string os_error(int code) { return g_strerror(code); }

// Permissions a newly created file gets under this process's umask.
mode_t new_file_mode() {
  // umask() can only be read by setting it, which would affect other threads, so the value comes
  // from /proc. With "Umask: 0022", 0666 & ~0022 gives 0644.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("Umask:")) return 0666 & ~static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  }
  return 0644;
}

}  // namespace

std::expected<ReplacementFile, std::string> ReplacementFile::create(const std::string& path) {
  auto slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.size() > kMaxNameInTemp) name.resize(kMaxNameInTemp);
  std::string temp = folder + (folder.ends_with('/') ? "" : "/") + "." + name + ".XXXXXX.part";

  int fd = mkostemps(temp.data(), 5, O_CLOEXEC);
  if (fd < 0) return std::unexpected(os_error(errno));
  // Keep the permissions of the file being replaced, or those of a new file.
  struct stat existing {};
  mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : new_file_mode();
  // mkostemps creates the file with mode 0600; without this step the renamed file would be open to
  // its owner only.
  if (::fchmod(fd, mode) != 0) {
    // Saved first, because close and unlink may overwrite errno.
    int code = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return std::unexpected(os_error(code));
  }
  return ReplacementFile(path, std::move(temp), fd);
}

ReplacementFile::ReplacementFile(std::string path, std::string temp_path, int fd)
    : path_(std::move(path)), temp_path_(std::move(temp_path)), fd_(fd) {}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : path_(std::move(other.path_)), temp_path_(std::move(other.temp_path_)), fd_(other.fd_) {
  // Emptied so that the moved-from object's destructor neither closes the descriptor nor deletes
  // the file its new owner still uses.
  other.fd_ = -1;
  other.temp_path_.clear();
}

ReplacementFile::~ReplacementFile() { discard(); }

void ReplacementFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_path_.empty()) ::unlink(temp_path_.c_str());
  temp_path_.clear();
}

std::expected<void, std::string> ReplacementFile::write(const void* data, std::size_t size) {
  if (fd_ < 0) return std::unexpected(os_error(EBADF));
  auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd_, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(os_error(errno));
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return {};
}

std::expected<void, std::string> ReplacementFile::commit() {
  if (fd_ < 0) return std::unexpected(os_error(EBADF));
  // Synced before the rename, so that a crash does not leave the path naming a file whose data
  // never reached the disk.
  if (::fsync(fd_) != 0) return std::unexpected(os_error(errno));
  int fd = fd_;
  // Given up before closing, so discard() cannot close the same number again if close fails.
  // temp_path_ stays set until the rename succeeds, so a failure still removes the file.
  fd_ = -1;
  if (::close(fd) != 0) return std::unexpected(os_error(errno));
  if (::rename(temp_path_.c_str(), path_.c_str()) != 0) return std::unexpected(os_error(errno));
  temp_path_.clear();
  return {};
}

}  // namespace desktop
