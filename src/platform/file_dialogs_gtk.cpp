#include "platform/file_dialogs_gtk.hpp"

#include <gtk/gtk.h>

#include <utility>

namespace {

// The app's window the member is working in, so the chooser sits on top of it.
GtkWindow* active_window() {
  GtkWindow* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w; w = w->next) {
    auto* window = GTK_WINDOW(w->data);
    if (!gtk_widget_get_visible(GTK_WIDGET(window))) continue;
    if (!found || gtk_window_is_active(window)) found = window;
  }
  g_list_free(windows);
  return found;
}

// The chooser now shown (one at a time: each is modal and blocks the main
// thread in its own loop), and whether the app is quitting. Main thread only.
GtkNativeDialog* shown_chooser = nullptr;
bool quitting = false;

DialogAnswer run_chooser(GtkFileChooserAction action, const char* title, const char* accept,
                         const char* suggested_name) {
  if (quitting) return std::nullopt;
  g_autoptr(GtkFileChooserNative) chooser =
      gtk_file_chooser_native_new(title, active_window(), action, accept, nullptr);
  auto* files = GTK_FILE_CHOOSER(chooser);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  gtk_file_chooser_set_select_multiple(files, FALSE);
  if (action == GTK_FILE_CHOOSER_ACTION_SAVE) {
    gtk_file_chooser_set_do_overwrite_confirmation(files, TRUE);
    if (suggested_name) gtk_file_chooser_set_current_name(files, suggested_name);
  }
  auto* previous = std::exchange(shown_chooser, GTK_NATIVE_DIALOG(chooser));
  gint response = gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser));
  shown_chooser = previous;
  if (response != GTK_RESPONSE_ACCEPT || quitting) return std::nullopt;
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
  // Hiding a running chooser ends its loop; it then answers as cancelled.
  void close_for_quit() override {
    quitting = true;
    if (shown_chooser) gtk_native_dialog_hide(shown_chooser);
  }
};

}  // namespace

std::unique_ptr<FileDialogs> make_gtk_file_dialogs() { return std::make_unique<GtkFileDialogs>(); }
