// The GTK back-ends of the dialog and clipboard plug-ins, on a real display
// (the test harness provides one; without a display these tests are skipped).
#include <gtest/gtest.h>

#include "support/display.hpp"
#include "support/service_missing.hpp"
#include <gtk/gtk.h>

#include "framework/plugins/clipboard_plugin.hpp"
#include "framework/plugins/dialog_plugin.hpp"

namespace {

using zo_test::have_display;

GtkWidget* open_message_dialog() {
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* w = windows; w; w = w->next)
    if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data))) found = GTK_WIDGET(w->data);
  g_list_free(windows);
  return found;
}

TEST(GtkDialogs, ConfirmationAnswersWhenAButtonIsPressed) {
  if (!have_display()) SERVICE_MISSING() << "no display";
  struct Case {
    GtkResponseType press;
    bool accepted;
  };
  for (auto c :
       {Case{GTK_RESPONSE_ACCEPT, true}, Case{GTK_RESPONSE_REJECT, false}, Case{GTK_RESPONSE_DELETE_EVENT, false}}) {
    std::optional<bool> answer;
    make_gtk_dialogs()->show({"Zentrova One", "Leave the call?", "warning", "Yes", "No"}, [&](bool a) { answer = a; });
    while (gtk_events_pending()) gtk_main_iteration();
    EXPECT_FALSE(answer.has_value());  // the main thread is free while the question is open
    GtkWidget* dialog = open_message_dialog();
    ASSERT_NE(dialog, nullptr);
    gtk_dialog_response(GTK_DIALOG(dialog), c.press);
    while (gtk_events_pending()) gtk_main_iteration();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, c.accepted);
    EXPECT_EQ(open_message_dialog(), nullptr);
  }
}

TEST(GtkClipboard, WriteTextReachesTheClipboard) {
  if (!have_display()) SERVICE_MISSING() << "no display";
  make_gtk_clipboard()->set_text("https://zentrova.one/join/abc");
  gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "https://zentrova.one/join/abc");
  g_free(text);
}

}  // namespace
