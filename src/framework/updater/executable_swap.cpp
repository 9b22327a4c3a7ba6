/*
 * Finds the running program's path and replaces that file through a temporary one. A StagedFile
 * goes through create_beside(), any number of write() calls and one install_over(). Its two fields
 * record what is left to clean up: a descriptor of -1 is already closed, and an empty path means
 * there is no file to delete.
 */
#include "executable_swap.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/text.hpp"

namespace {

std::string os_error(std::string_view what) { return concat(what, ": ", std::strerror(errno)); }

}  // namespace

std::expected<std::filesystem::path, std::string> running_executable() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::unexpected(concat("cannot find the running program: ", ec.message()));
  return executable_from_link(path.string());
}

std::filesystem::path executable_from_link(std::string link_target) {
  constexpr std::string_view kDeleted = " (deleted)";
  if (link_target.ends_with(kDeleted)) link_target.resize(link_target.size() - kDeleted.size());
  return link_target;
}

std::expected<StagedFile, std::string> StagedFile::create_beside(const std::filesystem::path& target) {
  // For /opt/app this gives /opt/.app.update-XXXXXX; mkostemp replaces the X's in place, so
  // `pattern` then holds the real name.
  std::string pattern = (target.parent_path() / concat(".", target.filename().string(), ".update-XXXXXX")).string();
  int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return std::unexpected(os_error("cannot write the update beside the program"));
  return StagedFile(pattern, fd);
}

StagedFile::StagedFile(StagedFile&& other) noexcept : path_(std::move(other.path_)), fd_(other.fd_) {
  // The emptied source neither closes the descriptor nor deletes the file when it is destroyed.
  other.fd_ = -1;
  other.path_.clear();
}

StagedFile::~StagedFile() {
  if (fd_ >= 0) close(fd_);
  if (!path_.empty()) unlink(path_.c_str());
}

std::expected<void, std::string> StagedFile::write(std::span<const std::uint8_t> data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd_, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::unexpected(os_error("cannot write the update"));
    // A write may take only part of the data; the loop goes on with the rest.
    data = data.subspan(static_cast<std::size_t>(n));
  }
  return {};
}

std::expected<void, std::string> StagedFile::install_over(const std::filesystem::path& target) {
  // Flushed before the rename, or a crash could leave the program's name on incomplete contents.
  if (fsync(fd_) != 0) return std::unexpected(os_error("cannot write the update"));
  // mkostemp creates the file with mode 0600.
  if (fchmod(fd_, 0755) != 0) return std::unexpected(os_error("cannot make the update executable"));
  if (close(fd_) != 0) {
    fd_ = -1;
    return std::unexpected(os_error("cannot write the update"));
  }
  fd_ = -1;
  if (std::rename(path_.c_str(), target.c_str()) != 0) return std::unexpected(os_error("cannot replace the program"));
  path_.clear();
  // Make the rename itself durable.
  int dir = open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The program is already replaced here, so a failure to flush the folder is not reported.
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return {};
}
