#pragma once
// Dialogs that answer from a script instead of a person, for automated tests.
// Each answer is one of:
//   "cancel"            the member cancels
//   "not-a-path"        a location without a file-system path
//   "dir:/some/folder"  a save dialog answers the folder plus the suggested name
//                       (an open dialog cancels)
//   "/abs/path"         that path
// The app selects these dialogs when ZENTROVA_ONE_TEST_DIALOG is set: either to
// one answer, used for every dialog, or to "file:/path/to/answers", a file of
// answers one per line, each used once in order (the file is rewritten without
// the line used, so the order holds across launches); an empty file cancels.
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/file_dialogs.hpp"
#include "platform/test_hooks.hpp"

inline constexpr const char* kTestDialogVariable = "ZENTROVA_ONE_TEST_DIALOG";

class ScriptedFileDialogs : public FileDialogs {
 public:
  // Answers in order; the last one repeats once the others are used.
  explicit ScriptedFileDialogs(std::vector<std::string> answers);
  DialogAnswer save(std::string_view suggested_name) override;
  DialogAnswer open() override;

  // What the dialogs were asked, for tests: suggested names of save dialogs.
  std::vector<std::string> suggested_names() const;
  int shown() const;

 private:
  std::string next_answer();

  mutable std::mutex mutex_;
  std::deque<std::string> answers_;
  std::vector<std::string> suggested_;
  int shown_ = 0;
};

// The dialogs the variable asks for, or nullptr when it is not set.
// The scripted dialogs ZENTROVA_ONE_TEST_DIALOG asks for, or nullptr (the real ones)
// when it is unset or `test_hooks` is off (release builds).
std::unique_ptr<FileDialogs> make_dialogs_from_environment(bool test_hooks = platform::kTestHooks);
