#include "lib/setup.hpp"

#include <gtk/gtk.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "framework/application.hpp"
#include "support/display.hpp"
#include "support/service_missing.hpp"

namespace {

using zo_test::have_display;

WebKitWebView* web_view_in(GtkWindow* window) {
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
  return child && WEBKIT_IS_WEB_VIEW(child) ? WEBKIT_WEB_VIEW(child) : nullptr;
}

// The top-level window that holds a web view (the tray has windows of its own).
GtkWindow* web_toplevel() {
  GtkWindow* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w; w = w->next)
    if (GTK_IS_WINDOW(w->data) && web_view_in(GTK_WINDOW(w->data))) found = GTK_WINDOW(w->data);
  g_list_free(windows);
  return found;
}

// What the set-up step asks of the window system for window "main", read back
// from GTK and WebKit under the harness's display (which has no window
// manager, so the maximised state is the one GDK announces for the window).
TEST(MainWindow, OpensMaximisedWithItsTitleSizesAndNoDeveloperTools) {
  if (!have_display()) SERVICE_MISSING() << "no display";
  auto icons = std::filesystem::temp_directory_path() / ("zo-setup-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(icons);
  Application application(PackageInfo{"Zentrova One", "1.3.9", "test", "com.morlenix.zentrovaone"},
                          std::make_unique<StateRegistry>(),
                          CommandRouter([](auto, auto, auto) { return CommandScopes{}; },
                                        [](AppHandle&, Invocation&, Responder) { return false; }),
                          false);
  auto setup = app::make_setup(1, icons.string());
  auto made = setup(application);
  ASSERT_TRUE(made) << made.error();
  while (gtk_events_pending()) gtk_main_iteration();

  ASSERT_NE(application.window("main"), nullptr);
  GtkWindow* window = web_toplevel();
  ASSERT_NE(window, nullptr) << "no top-level window with a web view";
  EXPECT_STREQ(gtk_window_get_title(window), "Zentrova One");

  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  ASSERT_NE(gdk, nullptr);
  EXPECT_TRUE(gdk_window_get_state(gdk) & GDK_WINDOW_STATE_MAXIMIZED) << "not asked to open maximised";

  int width = 0, height = 0;
  gtk_window_get_default_size(window, &width, &height);
  EXPECT_EQ(width, 1200);
  EXPECT_EQ(height, 800);

  GtkRequisition minimum{}, natural{};
  gtk_widget_get_preferred_size(GTK_WIDGET(window), &minimum, &natural);
  EXPECT_EQ(minimum.width, 800);
  EXPECT_EQ(minimum.height, 600);

  WebKitWebView* view = web_view_in(window);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(webkit_settings_get_enable_developer_extras(webkit_web_view_get_settings(view)));
  EXPECT_EQ(std::string(webkit_web_view_get_uri(view)), "http://localhost:1/");

  std::filesystem::remove_all(icons);
}

}  // namespace
