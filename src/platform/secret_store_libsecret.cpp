/*
 * Reads, writes and removes text values in the Secret Service through libsecret's blocking calls,
 * and asks the session bus whether that service is present. The store's three methods pass the
 * same schema and the same two attributes, so an item written under a service and account is found
 * again by read and remove. A library error comes back as its message text, and an absent item is
 * kept apart from a failure.
 */
#include "platform/secret_store_libsecret.hpp"

#include <gio/gio.h>
#include <libsecret/secret.h>

#include "framework/text.hpp"

namespace {

// With SECRET_SCHEMA_NONE the schema name takes part in matching, so changing it would hide items
// already stored. The entry with the null name ends the attribute list.
const SecretSchema* token_schema() {
  static const SecretSchema schema = {
      "com.morlenix.zentrovaone.SecureToken",
      SECRET_SCHEMA_NONE,
      {
          {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
      },
  };
  return &schema;
}

// Frees the GError on whichever path the method returns; g_clear_error does nothing when no error
// was set.
struct ErrorOwner {
  GError* error = nullptr;
  ~ErrorOwner() { g_clear_error(&error); }
  std::string text() const { return error ? std::string(error->message) : std::string("secure storage failed"); }
};

class LibsecretStore : public SecretStore {
 public:
  std::expected<std::optional<std::string>, std::string> read(std::string_view service,
                                                              std::string_view account) override {
    std::string s(service), a(account);
    ErrorOwner e;
    gchar* value = secret_password_lookup_sync(token_schema(), nullptr, &e.error, "service", s.c_str(), "account",
                                               a.c_str(), nullptr);
    // A null result means either a failure or no item, so the error is tested first; the other
    // order would report a failed lookup as an absent item.
    if (e.error) return std::unexpected(e.text());
    if (!value) return std::nullopt;
    std::string out(value);
    secret_password_free(value);  // wipes the secure-memory copy
    return out;
  }

  std::expected<void, std::string> write(std::string_view service, std::string_view account,
                                         std::string_view value) override {
    std::string s(service), a(account), v(value);
    std::string label = concat("Zentrova One: ", s, " ", a);
    ErrorOwner e;
    gboolean ok = secret_password_store_sync(token_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), v.c_str(),
                                             nullptr, &e.error, "service", s.c_str(), "account", a.c_str(), nullptr);
    if (!ok) return std::unexpected(e.text());
    return {};
  }

  std::expected<void, std::string> remove(std::string_view service, std::string_view account) override {
    std::string s(service), a(account);
    ErrorOwner e;
    gboolean removed = secret_password_clear_sync(token_schema(), nullptr, &e.error, "service", s.c_str(), "account",
                                                  a.c_str(), nullptr);
    // FALSE comes back both on failure and when nothing matched; the error tells the two apart.
    if (e.error) return std::unexpected(e.text());
    if (!removed) return std::unexpected(std::string(kNoMatchingEntry));
    return {};
  }
};

}  // namespace

std::unique_ptr<SecretStore> make_libsecret_store() { return std::make_unique<LibsecretStore>(); }

bool secret_service_running() {
  g_autoptr(GError) error = nullptr;
  g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) return false;
  // The bus daemon answers this, not the keyring. The call waits at most 5000 ms, and a failed
  // call counts as "not running".
  g_autoptr(GVariant) reply =
      g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"),
                                  G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
  if (!reply) return false;
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  return owned;
}
