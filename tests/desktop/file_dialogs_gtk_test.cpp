/*
 * Drives the real GTK file chooser with nobody at the keyboard. A 300 ms timer is started before
 * the blocking save or open call, finds the visible chooser while that call is running, and
 * answers it. The Member a test passes in carries the answer to the timer callback and brings back
 * the name the dialog suggested.
 */
#include "platform/file_dialogs_gtk.hpp"

#include <gtest/gtest.h>

#include "support/service_missing.hpp"
#include <gtk/gtk.h>
#include <unistd.h>

namespace {

// Plays the member: when the chooser appears, types `answer` (or cancels), then
// accepts on a later tick, once the chooser has taken the typed location in.
struct Member {
  std::string answer;  // empty: cancel
  std::string suggested;
  int ticks = 0;
};

gboolean answer_chooser(gpointer data) {
  auto* member = static_cast<Member*>(data);
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* chooser = nullptr;
  // There is no early exit, so with several visible choosers the last one in the list is answered.
  for (GList* w = windows; w; w = w->next)
    if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
      chooser = GTK_WIDGET(w->data);
  // Frees the list cells only; the windows in it still belong to GTK.
  g_list_free(windows);
  if (!chooser) return G_SOURCE_CONTINUE;
  auto* files = GTK_FILE_CHOOSER(chooser);
  // The suggestion has to be read on the first visit, before typing replaces it. The
  // post-increment also makes ticks 1 for the rest of that visit, which the typing step below
  // tests for.
  if (member->ticks++ == 0 && gtk_file_chooser_get_action(files) == GTK_FILE_CHOOSER_ACTION_SAVE) {
    g_autofree char* name = gtk_file_chooser_get_current_name(files);
    member->suggested = name ? name : "";
  }
  if (member->answer.empty()) {
    gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
  } else {
    if (member->ticks == 1) {  // type the answer, then accept once the folder has loaded
      gtk_file_chooser_set_filename(files, member->answer.c_str());
      // Setting the filename picks the folder, but a file that does not exist yet also needs its
      // name typed in.
      if (gtk_file_chooser_get_action(files) == GTK_FILE_CHOOSER_ACTION_SAVE) {
        g_autofree char* base = g_path_get_basename(member->answer.c_str());
        gtk_file_chooser_set_current_name(files, base);
      }
      return G_SOURCE_CONTINUE;
    }
    gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
  }
  return G_SOURCE_CONTINUE;  // removed by the test once the dialog has returned
}

class GtkFileDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!g_getenv("DISPLAY") || !gtk_init_check(nullptr, nullptr))
      SERVICE_MISSING() << "no display (run under the test harness)";
    // With the portal in use a native chooser may be drawn by another process, where the search
    // through this process's windows cannot find it.
    g_setenv("GTK_USE_PORTAL", "0", TRUE);
  }
  DialogAnswer run(Member& member, bool save, std::string_view suggested = {}) {
    guint source = g_timeout_add(300, answer_chooser, &member);
    auto dialogs = make_gtk_file_dialogs();
    auto got = save ? dialogs->save(suggested) : dialogs->open();
    // The callback keeps returning CONTINUE, so the source is still alive here; left in place, it
    // would later use a Member that has gone out of scope.
    g_source_remove(source);
    return got;
  }
};

TEST_F(GtkFileDialogsTest, SaveSuggestsTheNameAndAnswersTheChosenPath) {
  g_autofree char* dir = g_dir_make_tmp("zo-dialog-XXXXXX", nullptr);
  std::string path = std::string(dir) + "/chosen.txt";
  Member member{path, {}};
  auto got = run(member, true, "report 2024.pdf");
  ASSERT_TRUE(got);
  ASSERT_TRUE(*got);
  EXPECT_EQ(**got, path);
  EXPECT_EQ(member.suggested, "report 2024.pdf");
  ::rmdir(dir);
}

TEST_F(GtkFileDialogsTest, CancelAnswersNothing) {
  Member member{"", {}};
  auto got = run(member, true, "x");
  ASSERT_TRUE(got);
  EXPECT_FALSE(*got);
  Member opener{"", {}};
  got = run(opener, false);
  ASSERT_TRUE(got);
  EXPECT_FALSE(*got);
}

}  // namespace
