/*
 * Sends each notification as one blocking Notify call on the session bus and turns a GError, from
 * connecting or from the call, into the returned text. The bus is looked up anew on every call, so
 * the object keeps nothing but the application name.
 */
#include "platform/notifier_dbus.hpp"

#include <gio/gio.h>

namespace {

constexpr int kCallTimeoutMs = 10000;

std::string error_text(GError* error) {
  if (!error) return "notification service failed";
  // GDBus puts the remote error's name in front of the message; stripping it leaves the service's
  // own words.
  if (g_dbus_error_is_remote_error(error)) g_dbus_error_strip_remote_error(error);
  return error->message;
}

class DbusNotifier : public Notifier {
 public:
  explicit DbusNotifier(std::string app_name) : app_name_(std::move(app_name)) {}

  std::expected<void, std::string> notify(std::string_view title, std::string_view body) override {
    g_autoptr(GError) error = nullptr;
    g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) return std::unexpected(error_text(error));
    // A string_view need not end in a null byte, while the "s" format reads C strings.
    std::string t(title), b(body);
    GVariantBuilder actions, hints;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    // g_variant_new consumes both builders and the call takes over the floating args, so nothing
    // here is freed by hand.
    GVariant* args =
        g_variant_new("(susssasa{sv}i)", app_name_.c_str(), 0u, "", t.c_str(), b.c_str(), &actions, &hints, -1);
    g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
        "Notify", args, G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
    if (!reply) return std::unexpected(error_text(error));
    return {};
  }

 private:
  std::string app_name_;
};

}  // namespace

std::unique_ptr<Notifier> make_dbus_notifier(std::string app_name) {
  return std::make_unique<DbusNotifier>(std::move(app_name));
}
