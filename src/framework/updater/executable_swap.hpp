#pragma once
// Putting a verified update in place of the running program: the package is
// staged in a temporary file beside the executable (same file system), then
// flushed, made executable and renamed over it in one step, so a failure at
// any point leaves the old executable as it was.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>

// The running program's file: the target of /proc/self/exe. Once the file has
// been replaced the link reads "<path> (deleted)" (and still executes the old
// program), so a restart after an update must execute this path, never the link.
std::expected<std::filesystem::path, std::string> running_executable();
std::filesystem::path executable_from_link(std::string link_target);

class StagedFile {
 public:
  // Creates an empty temporary file in the folder of `target`.
  static std::expected<StagedFile, std::string> create_beside(const std::filesystem::path& target);
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&&) = delete;
  ~StagedFile();  // removes the file unless it was installed

  std::expected<void, std::string> write(std::span<const std::uint8_t> data);
  // Flushes, marks executable and renames over `target`.
  std::expected<void, std::string> install_over(const std::filesystem::path& target);
  const std::filesystem::path& path() const { return path_; }

 private:
  StagedFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::filesystem::path path_;
  int fd_ = -1;
};
