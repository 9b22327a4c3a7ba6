/*
 * Answers file dialogs from prepared text without showing anything. An answer comes either from a
 * list in memory, whose last entry repeats, or from a file that loses its first line with each
 * dialog. Both sources pass the raw text to one interpreter, which turns it into a path, a
 * cancellation or an error. Mutexes guard the taking of answers, and the environment decides at
 * creation which source is used.
 */
#include "platform/file_dialogs_scripted.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

DialogAnswer interpret(const std::string& answer, std::optional<std::string_view> suggested_name) {
  if (answer.empty() || answer == "cancel") return std::nullopt;
  if (answer == "not-a-path") return std::unexpected(std::string(kNotAFilesystemPath));
  if (answer.starts_with("dir:")) {
    // An open dialog has no suggested name to append, so a folder answer cancels it.
    if (!suggested_name) return std::nullopt;
    std::string folder = answer.substr(4);
    // Both "dir:/tmp" and "dir:/tmp/" with the name a.txt give /tmp/a.txt.
    if (!folder.ends_with('/')) folder += '/';
    return folder + std::string(*suggested_name);
  }
  return answer;
}

// Answers read from a file, one line each, removed from the file as used.
class AnswerFileDialogs : public FileDialogs {
 public:
  explicit AnswerFileDialogs(std::string path) : path_(std::move(path)) {}
  DialogAnswer save(std::string_view suggested_name) override { return interpret(take(), suggested_name); }
  DialogAnswer open() override { return interpret(take(), std::nullopt); }

 private:
  std::string take() {
    // Reading and rewriting must be one step, or two dialogs in this process could take the same
    // line.
    std::lock_guard lock(mutex_);
    std::ifstream in(path_);
    std::string first, line;
    std::ostringstream rest;
    // A missing, unreadable or used-up file cancels the dialog.
    if (!std::getline(in, first)) return "cancel";
    while (std::getline(in, line)) rest << line << '\n';
    in.close();
    std::ofstream(path_, std::ios::trunc) << rest.str();
    return first;
  }

  std::mutex mutex_;
  std::string path_;
};

}  // namespace

ScriptedFileDialogs::ScriptedFileDialogs(std::vector<std::string> answers) : answers_(answers.begin(), answers.end()) {}

std::string ScriptedFileDialogs::next_answer() {
  ++shown_;
  if (answers_.empty()) return "cancel";
  std::string answer = answers_.front();
  // The last answer stays in the queue, which is how a single answer serves every dialog.
  if (answers_.size() > 1) answers_.pop_front();
  return answer;
}

DialogAnswer ScriptedFileDialogs::save(std::string_view suggested_name) {
  std::string answer;
  {
    // Recording the name and taking the answer share one lock, so concurrent saves keep the two in
    // step.
    std::lock_guard lock(mutex_);
    suggested_.emplace_back(suggested_name);
    answer = next_answer();
  }
  return interpret(answer, suggested_name);
}

DialogAnswer ScriptedFileDialogs::open() {
  std::string answer;
  {
    std::lock_guard lock(mutex_);
    answer = next_answer();
  }
  return interpret(answer, std::nullopt);
}

std::vector<std::string> ScriptedFileDialogs::suggested_names() const {
  std::lock_guard lock(mutex_);
  return suggested_;
}

int ScriptedFileDialogs::shown() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

std::unique_ptr<FileDialogs> make_dialogs_from_environment(bool test_hooks) {
  if (!test_hooks) return nullptr;
  const char* value = std::getenv(kTestDialogVariable);
  if (!value || !*value) return nullptr;
  std::string script(value);
  if (script.starts_with("file:")) return std::make_unique<AnswerFileDialogs>(script.substr(5));
  return std::make_unique<ScriptedFileDialogs>(std::vector<std::string>{script});
}
