#pragma once
// Writes a file so that a failure leaves what was at the path before: the bytes
// go to a hidden temporary file in the same folder (".name.XXXXXX.part"), which
// is flushed to disk and renamed over the path only on commit(). Dropping the
// object without commit() removes the temporary file.
#include <cstddef>
#include <expected>
#include <string>

namespace desktop {

class ReplacementFile {
 public:
  // Fails with the file system's error text.
  static std::expected<ReplacementFile, std::string> create(const std::string& path);

  ReplacementFile(ReplacementFile&& other) noexcept;
  ReplacementFile& operator=(ReplacementFile&&) = delete;
  ReplacementFile(const ReplacementFile&) = delete;
  ~ReplacementFile();

  std::expected<void, std::string> write(const void* data, std::size_t size);
  // Flushes, closes and renames into place.
  std::expected<void, std::string> commit();

  const std::string& temporary_path() const { return temp_path_; }

 private:
  ReplacementFile(std::string path, std::string temp_path, int fd);
  void discard();

  std::string path_;
  std::string temp_path_;
  int fd_ = -1;
};

}  // namespace desktop
