#pragma once
// The dialog plug-in ("dialog"): the message dialog in its plain, ask (Yes/No)
// and confirm (Ok/Cancel) forms. Inside the shell the dialog does not block:
// the answer comes back when the member presses a button.
//   message {message, title?, kind?: "info"|"warning"|"error",
//            buttons?: "Ok"|"OkCancel"|"YesNo"|{"OkCancelCustom": [ok, cancel]}|{"OkCustom": ok},
//            okButtonLabel?, cancelButtonLabel?}
//     → the pressed button's label: "Ok", "Cancel", "Yes", "No" or a custom label
//       (closing the window counts as the cancelling button)
//   open, save → refused: files are picked and saved through the shell's own commands
#include <functional>
#include <memory>
#include <string>

#include "framework/plugin.hpp"

struct MessageDialog {
  std::string title;
  std::string message;
  std::string kind = "info";
  std::string accept_label = "Ok";
  std::string cancel_label;  // empty: one button only
};

class DialogBackend {
 public:
  virtual ~DialogBackend() = default;
  // Main thread. `done(true)` when the accepting button was pressed.
  virtual void show(const MessageDialog& dialog, std::function<void(bool accepted)> done) = 0;
};

std::shared_ptr<DialogBackend> make_gtk_dialogs();
// For end-to-end tests: answers each dialog at once with the next word of
// `script` ("accept,decline,..."); "decline" once the words run out.
std::shared_ptr<DialogBackend> make_scripted_dialogs(std::string script);
// The scripted back-end when ZENTROVA_DIALOG_SCRIPT is set, else GTK.
std::shared_ptr<DialogBackend> default_dialogs();

std::unique_ptr<Plugin> make_dialog_plugin(std::shared_ptr<DialogBackend> backend = default_dialogs());
