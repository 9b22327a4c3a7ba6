// Runs one script in a WebKitGTK page and prints what it answers: the web view the shell
// uses, without the shell. For measuring the page's own work (hashing, reading files) in
// WebKit, beside the same script in headless Chromium. The page's file chooser is answered
// with the given file, so the script can click a file input and read a real file from disk.
// Built and run by bench/webkit_hash_bench.sh.
// Usage: webkit_page_script URL SCRIPT_FILE [FILE_FOR_THE_CHOOSER]
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>

namespace {

struct Run {
  std::string script;
  std::string file;
  int status = 1;
};

gboolean on_file_chooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer data) {
  const auto* run = static_cast<Run*>(data);
  const char* files[] = {run->file.c_str(), nullptr};
  webkit_file_chooser_request_select_files(request, files);
  return TRUE;
}

void on_answer(GObject* view, GAsyncResult* result, gpointer data) {
  auto* run = static_cast<Run*>(data);
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (error) {
    std::fprintf(stderr, "script failed: %s\n", error->message);
    g_error_free(error);
  } else {
    char* text = jsc_value_to_string(value);
    std::printf("%s\n", text);
    g_free(text);
    g_object_unref(value);
    run->status = 0;
  }
  gtk_main_quit();
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  auto* run = static_cast<Run*>(data);
  webkit_web_view_call_async_javascript_function(view, run->script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                                 on_answer, run);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s URL SCRIPT_FILE [FILE_FOR_THE_CHOOSER]\n", argv[0]);
    return 2;
  }
  Run run;
  gchar* text = nullptr;
  if (!g_file_get_contents(argv[2], &text, nullptr, nullptr)) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 2;
  }
  run.script = text;
  g_free(text);
  run.file = argc > 3 ? argv[3] : "/dev/null";

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &run);
  g_signal_connect(view, "run-file-chooser", G_CALLBACK(on_file_chooser), &run);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
  gtk_widget_show_all(window);
  gtk_main();
  return run.status;
}
