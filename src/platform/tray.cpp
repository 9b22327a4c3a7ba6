/*
 * Builds the tray item: it saves the drawn icon as a PNG, makes a one-item menu, ties both to an
 * AppIndicator and connects the menu item to the caller's callback. The returned object holds the
 * indicator, the menu and the callback, and its address is what the signal handler receives, so
 * the item works for as long as the caller keeps that object.
 */
#include "platform/tray.hpp"

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include "framework/gobject_ptr.hpp"
#include "framework/text.hpp"
#include "platform/tray_icon.hpp"

namespace platform {
namespace {

class AppIndicatorTray final : public Tray {
 public:
  // A new menu has a floating reference; sinking it gives this object a reference of its own to
  // hold.
  AppIndicatorTray(AppIndicator* indicator, GtkWidget* menu, std::function<void()> on_quit)
      : indicator_(indicator), menu_(GTK_WIDGET(g_object_ref_sink(menu))), on_quit_(std::move(on_quit)) {}
  // Destroying the menu also destroys its Quit item and the handler that holds a raw pointer to
  // this object, before on_quit_ goes away.
  ~AppIndicatorTray() override { gtk_widget_destroy(menu_.get()); }
  static void on_activate(GtkMenuItem*, gpointer self) { static_cast<AppIndicatorTray*>(self)->on_quit_(); }

 private:
  GPtr<AppIndicator> indicator_;
  GPtr<GtkWidget> menu_;
  std::function<void()> on_quit_;
};

std::expected<void, std::string> write_icon(const std::string& path) {
  const auto& px = tray_icon_rgba();
  // The pixbuf borrows the pixels without copying or freeing them, which works because
  // tray_icon_rgba returns a static array. A row is 128 × 4 = 512 bytes.
  GPtr<GdkPixbuf> pixbuf(gdk_pixbuf_new_from_data(px.data(), GDK_COLORSPACE_RGB, TRUE, 8, kTrayIconSize, kTrayIconSize,
                                                  kTrayIconSize * 4, nullptr, nullptr));
  g_autoptr(GError) error = nullptr;
  if (!gdk_pixbuf_save(pixbuf.get(), path.c_str(), "png", &error, nullptr))
    return std::unexpected(concat("cannot write the tray icon: ", error->message));
  return {};
}

}  // namespace

std::expected<std::unique_ptr<Tray>, std::string> create_tray(const std::string& id, const std::string& title,
                                                              const std::string& icon_dir,
                                                              std::function<void()> on_quit) {
  const std::string icon_name = "zentrova-one-tray";
  // Written first, because the indicator is given only a directory and a name without ".png" and
  // the image must be there to be found.
  if (auto ok = write_icon(concat(icon_dir, "/", icon_name, ".png")); !ok) return std::unexpected(ok.error());

  GtkWidget* menu = gtk_menu_new();
  GtkWidget* quit = gtk_menu_item_new_with_label("Quit");
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), quit);
  // GTK 3 widgets start hidden, so without this the menu would have no visible item.
  gtk_widget_show_all(menu);

  AppIndicator* indicator = app_indicator_new_with_path(id.c_str(), icon_name.c_str(),
                                                        APP_INDICATOR_CATEGORY_APPLICATION_STATUS, icon_dir.c_str());
  if (!indicator) return std::unexpected(std::string("cannot create the tray item"));
  app_indicator_set_title(indicator, title.c_str());
  app_indicator_set_menu(indicator, GTK_MENU(menu));  // the menu opens on any click
  app_indicator_set_status(indicator, APP_INDICATOR_STATUS_ACTIVE);

  auto tray = std::make_unique<AppIndicatorTray>(indicator, menu, std::move(on_quit));
  // Connected only now because the handler needs the tray's address, which stays the same when the
  // unique_ptr is moved to the caller.
  g_signal_connect(quit, "activate", G_CALLBACK(AppIndicatorTray::on_activate), tray.get());
  return tray;
}

}  // namespace platform
