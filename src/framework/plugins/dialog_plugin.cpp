/*
 * Shows message dialogs on request and answers with the label of the button that was pressed. A
 * call's arguments are decoded into a MessageDialog on the calling thread, then a task posted to
 * the main thread hands it to the back-end. The back-end reports just accepted or not, and the
 * plug-in turns that into the accept or cancel label. One back-end builds GTK dialogs and answers
 * later from a signal; the other takes its answers from a script and replies before show()
 * returns.
 */
#include "dialog_plugin.hpp"

#include <gtk/gtk.h>

#include <cstdlib>
#include <mutex>
#include <sstream>

#include "framework/command_args.hpp"
#include "framework/text.hpp"

namespace {

// The active window, else the first visible one.
GtkWindow* parent_window() {
  GList* windows = gtk_window_list_toplevels();
  GtkWindow* parent = nullptr;
  for (GList* w = windows; w; w = w->next) {
    auto* window = GTK_WINDOW(w->data);
    // Dialogs are skipped so that a new one is never attached to another dialog, which may close
    // first.
    if (!gtk_widget_get_visible(GTK_WIDGET(window)) || GTK_IS_DIALOG(window)) continue;
    // The first visible window is kept as a fallback, and an active one found later replaces it.
    // With no candidate the result is null and the dialog has no parent.
    if (gtk_window_is_active(window) || !parent) parent = window;
  }
  // Frees just the list; the windows in it still belong to GTK.
  g_list_free(windows);
  return parent;
}

class GtkDialogs final : public DialogBackend {
 public:
  void show(const MessageDialog& d, std::function<void(bool)> done) override {
    // Any other kind, unknown words included, is shown as info.
    GtkMessageType type = d.kind == "error"     ? GTK_MESSAGE_ERROR
                          : d.kind == "warning" ? GTK_MESSAGE_WARNING
                                                : GTK_MESSAGE_INFO;
    // Modal over the application's window; the main loop keeps running meanwhile.
    GtkWidget* dialog = gtk_message_dialog_new(
        parent_window(), static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
        GTK_BUTTONS_NONE, "%s", d.message.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), d.title.c_str());
    // An empty label means no second button. Closing the window sends a response other than
    // ACCEPT, so it reports false just like this button.
    if (!d.cancel_label.empty()) gtk_dialog_add_button(GTK_DIALOG(dialog), d.cancel_label.c_str(), GTK_RESPONSE_REJECT);
    gtk_dialog_add_button(GTK_DIALOG(dialog), d.accept_label.c_str(), GTK_RESPONSE_ACCEPT);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    // The callback has to outlive this function, so it lives on the heap. The signal closure owns
    // it, and the destroy function passed below deletes it when the handler goes away with the
    // dialog.
    auto* box = new std::function<void(bool)>(std::move(done));
    g_signal_connect_data(
        dialog, "response", G_CALLBACK(+[](GtkDialog* dialog, gint response, gpointer data) {
          auto* done = static_cast<std::function<void(bool)>*>(data);
          // The stored callback is emptied before it is called, so a second response on the same
          // dialog cannot answer twice.
          if (*done) std::exchange(*done, nullptr)(response == GTK_RESPONSE_ACCEPT);
          gtk_widget_destroy(GTK_WIDGET(dialog));
        }),
        box, [](gpointer data, GClosure*) { delete static_cast<std::function<void(bool)>*>(data); },
        static_cast<GConnectFlags>(0));
    gtk_window_present(GTK_WINDOW(dialog));
  }
};

class ScriptedDialogs final : public DialogBackend {
 public:
  explicit ScriptedDialogs(std::string script) {
    std::istringstream in(script);
    // Just the exact word "accept" counts as yes: "decline,accept" becomes {false, true}, and "
    // accept" with a leading space becomes false.
    for (std::string word; std::getline(in, word, ',');) answers_.push_back(word == "accept");
  }
  void show(const MessageDialog&, std::function<void(bool)> done) override {
    bool accept = false;
    {
      // The lock covers taking the answer and is released before done() runs, so a callback that
      // shows another dialog does not deadlock on the mutex.
      std::lock_guard lock(mutex_);
      if (next_ < answers_.size()) accept = answers_[next_++];
    }
    done(accept);
  }

 private:
  std::mutex mutex_;
  std::vector<bool> answers_;
  std::size_t next_ = 0;
};

// Returns the first error met, so no half-filled dialog reaches a back-end.
std::expected<MessageDialog, std::string> decode(const Invocation& call) {
  CommandArgs args(call);
  MessageDialog d;
  auto message = args.text("message");
  if (!message) return std::unexpected(message.error());
  d.message = *message;
  auto title = args.optional_text("title");
  if (!title) return std::unexpected(title.error());
  d.title = title->value_or("");
  auto kind = args.optional_text("kind");
  if (!kind) return std::unexpected(kind.error());
  d.kind = kind->value_or("info");
  auto buttons = args.optional_value("buttons");
  if (!buttons) return std::unexpected(buttons.error());
  auto ok_label = args.optional_text("okButtonLabel");
  auto cancel_label = args.optional_text("cancelButtonLabel");
  if (!ok_label) return std::unexpected(ok_label.error());
  if (!cancel_label) return std::unexpected(cancel_label.error());
  auto bad = [&] {
    return std::unexpected(concat("invalid args `buttons` for command `", call.command, "`: unknown buttons"));
  };
  // Leaves cancel_label empty, which makes this the single-button form.
  if (!*buttons || (**buttons == "Ok")) {
    d.accept_label = "Ok";
  } else if (**buttons == "OkCancel") {
    d.accept_label = "Ok", d.cancel_label = "Cancel";
  } else if (**buttons == "YesNo") {
    d.accept_label = "Yes", d.cancel_label = "No";
  } else if (const Json& b = **buttons; b.is_object() && b.contains("OkCancelCustom") &&
                                        b["OkCancelCustom"].is_array() && b["OkCancelCustom"].size() == 2 &&
                                        b["OkCancelCustom"][0].is_string() && b["OkCancelCustom"][1].is_string()) {
    // The accepting label comes first: with ["Discard", "Keep"], declining answers "Keep". The
    // size and type checks in the condition must stay ahead of this indexing.
    d.accept_label = b["OkCancelCustom"][0].get<std::string>(),
    d.cancel_label = b["OkCancelCustom"][1].get<std::string>();
  } else if (b.is_object() && b.contains("OkCustom") && b["OkCustom"].is_string()) {
    // `b` was declared in the previous condition and stays in scope for the rest of the chain.
    d.accept_label = b["OkCustom"].get<std::string>();
  } else {
    return bad();
  }
  // The separate labels are applied last, so they win over whatever `buttons` chose. A
  // cancelButtonLabel also adds a second button to the plain "Ok" form, because a non-empty label
  // is what creates it.
  if (*ok_label) d.accept_label = **ok_label;
  if (*cancel_label) d.cancel_label = **cancel_label;
  return d;
}

class DialogPlugin final : public Plugin {
 public:
  explicit DialogPlugin(std::shared_ptr<DialogBackend> backend) : backend_(std::move(backend)) {}
  std::string_view name() const override { return "dialog"; }

  // Returns false just for a command it does not know; a refused or badly formed call is answered
  // with an error and still counts as handled.
  bool invoke(AppHandle& app, std::string_view command, Invocation& call, const CommandScopes&,
              Responder respond) override {
    if (command == "open" || command == "save") {
      respond(std::unexpected(std::string("file dialogs are opened through pick_file and save_blob")));
      return true;
    }
    if (command != "message") return false;
    auto dialog = decode(call);
    if (!dialog) {
      respond(std::unexpected(dialog.error()));
      return true;
    }
    // The task holds its own share of the back-end, so it can run even if the plug-in is gone by
    // then. The inner callback copies the dialog too, since a GTK answer arrives after this task
    // has finished and its labels are needed then.
    app.post_to_main([backend = backend_, d = std::move(*dialog), respond] {
      backend->show(d, [d, respond](bool accepted) { respond(Json(accepted ? d.accept_label : d.cancel_label)); });
    });
    return true;
  }

 private:
  std::shared_ptr<DialogBackend> backend_;
};

}  // namespace

std::shared_ptr<DialogBackend> make_gtk_dialogs() { return std::make_shared<GtkDialogs>(); }
std::shared_ptr<DialogBackend> make_scripted_dialogs(std::string script) {
  return std::make_shared<ScriptedDialogs>(std::move(script));
}
std::shared_ptr<DialogBackend> default_dialogs() {
  // A variable that is set but empty still selects the scripted back-end, which then declines
  // every dialog.
  if (const char* script = std::getenv("ZENTROVA_DIALOG_SCRIPT")) return make_scripted_dialogs(script);
  return make_gtk_dialogs();
}

std::unique_ptr<Plugin> make_dialog_plugin(std::shared_ptr<DialogBackend> backend) {
  return std::make_unique<DialogPlugin>(std::move(backend));
}
