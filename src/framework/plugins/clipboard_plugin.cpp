/*
 * Answers the clipboard commands of the page by checking the arguments first and then posting the
 * write to the main thread, where the reply is also sent. Clearing is done by writing an empty
 * text. The write goes through a replaceable backend, so the command handling itself does not
 * touch GTK.
 */
#include "clipboard_plugin.hpp"

#include <gtk/gtk.h>

#include "framework/command_args.hpp"
#include "framework/text.hpp"

namespace {

class GtkClipboardBackend final : public ClipboardBackend {
 public:
  void set_text(const std::string& text) override {
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    gtk_clipboard_set_text(clipboard, text.data(), static_cast<gint>(text.size()));
    // Asks for the text to be stored outside this process, so that it can still be pasted after
    // the application exits.
    gtk_clipboard_store(clipboard);
  }
};

class ClipboardPlugin final : public Plugin {
 public:
  explicit ClipboardPlugin(std::shared_ptr<ClipboardBackend> backend) : backend_(std::move(backend)) {}
  std::string_view name() const override { return "clipboard-manager"; }

  bool invoke(AppHandle& app, std::string_view command, Invocation& call, const CommandScopes&,
              Responder respond) override {
    if (command == "write_text" || command == "clear") {
      std::string text;
      if (command == "write_text") {
        CommandArgs args(call);
        auto direct = args.optional_text("text");
        // The comma expression answers with the error and still returns true, since the command
        // was recognised.
        if (!direct) return respond(std::unexpected(direct.error())), true;
        auto data = args.optional_value("data");
        // "text" wins when both forms are given, and an empty string counts as given. The nested
        // form is tested level by level before it is read.
        if (*direct) {
          text = **direct;
        } else if (data && *data && (**data).contains("plainText") && (**data)["plainText"].is_object() &&
                   (**data)["plainText"].contains("text") && (**data)["plainText"]["text"].is_string()) {
          text = (**data)["plainText"]["text"].get<std::string>();
        } else {
          return respond(std::unexpected(concat("invalid args `text` for command `", call.command, "`: command ",
                                                call.command, " missing required key text"))),
                 true;
        }
      }
      // The task holds its own reference to the backend and its own text, not `this`, as it may
      // run after invoke has returned. The reply follows the write.
      app.post_to_main([backend = backend_, text, respond] {
        backend->set_text(text);
        respond(Json());
      });
      return true;
    }
    // Known but refused commands get an explicit error; false is left for names the plug-in does
    // not know.
    if (command == "read_text" || command == "read_image" || command == "write_image" || command == "write_html") {
      respond(std::unexpected(concat("the clipboard command ", command, " is not available")));
      return true;
    }
    return false;
  }

 private:
  std::shared_ptr<ClipboardBackend> backend_;
};

}  // namespace

std::shared_ptr<ClipboardBackend> make_gtk_clipboard() { return std::make_shared<GtkClipboardBackend>(); }

std::unique_ptr<Plugin> make_clipboard_plugin(std::shared_ptr<ClipboardBackend> backend) {
  return std::make_unique<ClipboardPlugin>(std::move(backend));
}
