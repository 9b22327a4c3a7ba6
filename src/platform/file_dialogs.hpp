#pragma once
// The native dialogs that ask the member where to save or which file to open.
// GTK file choosers in the app; ScriptedFileDialogs when tests answer instead.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

// The chosen file-system path (bytes as the file system has them), nullopt when
// the member cancelled, or kNotAFilesystemPath for a location without a local path.
using DialogAnswer = std::expected<std::optional<std::string>, std::string>;

inline constexpr std::string_view kNotAFilesystemPath = "Picked location is not a filesystem path";

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // A save dialog with `suggested_name` filled in. Blocks until it closes. Main thread.
  virtual DialogAnswer save(std::string_view suggested_name) = 0;
  // An open dialog for one existing file. Blocks until it closes. Main thread.
  virtual DialogAnswer open() = 0;
  // The app is quitting: an open dialog closes and answers as cancelled, and
  // every later one answers so at once without showing. Main thread.
  virtual void close_for_quit() {}
};
