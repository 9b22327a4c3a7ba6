#include "platform/file_dialogs_gtk.hpp"

#include <gtk/gtk.h>

namespace {

DialogAnswer run_chooser(GtkFileChooserAction action, const char* title, const char* accept,
                         const char* suggested_name) {
  g_autoptr(GtkFileChooserNative) chooser = gtk_file_chooser_native_new(title, nullptr, action, accept, nullptr);
  auto* files = GTK_FILE_CHOOSER(chooser);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  gtk_file_chooser_set_select_multiple(files, FALSE);
  if (action == GTK_FILE_CHOOSER_ACTION_SAVE) {
    gtk_file_chooser_set_do_overwrite_confirmation(files, TRUE);
    if (suggested_name) gtk_file_chooser_set_current_name(files, suggested_name);
  }
  gint response = gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser));
  if (response != GTK_RESPONSE_ACCEPT) return std::nullopt;
  g_autoptr(GFile) file = gtk_file_chooser_get_file(files);
  if (!file) return std::nullopt;
  g_autofree char* path = g_file_get_path(file);
  if (!path) return std::unexpected(std::string(kNotAFilesystemPath));
  return std::string(path);
}

class GtkFileDialogs : public FileDialogs {
 public:
  DialogAnswer save(std::string_view suggested_name) override {
    std::string name(suggested_name);
    return run_chooser(GTK_FILE_CHOOSER_ACTION_SAVE, "Save File", "_Save", name.c_str());
  }
  DialogAnswer open() override { return run_chooser(GTK_FILE_CHOOSER_ACTION_OPEN, "Open File", "_Open", nullptr); }
};

}  // namespace

std::unique_ptr<FileDialogs> make_gtk_file_dialogs() { return std::make_unique<GtkFileDialogs>(); }
