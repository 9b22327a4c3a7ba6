/*
 * Answers the page's notification commands and speaks to the desktop's notification service over
 * D-Bus. The plug-in checks the arguments on the thread that calls it, then posts the work to the
 * main thread, where the service object starts an asynchronous call. The reply comes back through
 * nested callbacks to the page's responder. Along the way each stage owns its data on the heap or
 * by shared pointer, since the function that started it has long returned. Commands without a
 * counterpart here are answered at once with null or an empty list.
 */
#include "notification_plugin.hpp"

#include <gio/gio.h>

#include "framework/command_args.hpp"
#include "framework/text.hpp"

namespace {

// Serves as both the bus name and the interface name in each call.
constexpr const char* kName = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

using Reply = std::function<void(GVariant* reply, const GError* error)>;

// The service's own text for a failure ("Too many notifications"), without
// GDBus's remote-error prefix.
std::string error_text(const GError* error) {
  if (!error) return "no notification service";
  // Stripping the prefix rewrites the message in place, and this error is const and belongs to the
  // caller, so the work is done on a copy. "GDBus.Error:some.Name: Too many" becomes "Too many".
  GError* copy = g_error_copy(error);
  if (g_dbus_error_is_remote_error(copy)) g_dbus_error_strip_remote_error(copy);
  std::string text = copy->message;
  g_error_free(copy);
  return text;
}

// Carries a call across the wait for the bus. It travels as a raw pointer through GLib's user data
// until the bus callback takes ownership of it.
struct PendingCall {
  std::string method;
  GVariant* args;  // floating or owned; consumed by the call
  Reply done;
};

// One call to the notification service, asynchronous from end to end: the
// session bus is reached with g_bus_get and the method with
// g_dbus_connection_call, so the calling (main) thread never waits on D-Bus.
// `done` runs in the caller's thread-default main context.
void call(const char* method, GVariant* args, Reply done) {
  // Turns a floating reference into one held here, so the arguments live until the bus is reached.
  // It is given back on both paths of the callback, whether or not there is a bus.
  if (args) g_variant_ref_sink(args);
  auto* pending = new PendingCall{method, args, std::move(done)};
  g_bus_get(
      G_BUS_TYPE_SESSION, nullptr,
      [](GObject*, GAsyncResult* result, gpointer data) {
        // From here the pending call is freed on every way out, including the early return without
        // a bus.
        std::unique_ptr<PendingCall> pending(static_cast<PendingCall*>(data));
        GError* error = nullptr;
        GDBusConnection* bus = g_bus_get_finish(result, &error);
        if (!bus) {
          if (pending->args) g_variant_unref(pending->args);
          pending->done(nullptr, error);
          g_clear_error(&error);
          return;
        }
        // The service has 5000 ms to answer, after which the call ends with an error. No reply
        // type is demanded, so any shape of reply counts as success.
        g_dbus_connection_call(
            bus, kName, kPath, kName, pending->method.c_str(), pending->args, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
            nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
              // The callback sits in a box of its own because the PendingCall is gone once the
              // outer callback returns.
              std::unique_ptr<Reply> done(static_cast<Reply*>(data));
              GError* error = nullptr;
              GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
              (*done)(reply, error);
              // `done` only borrows the reply and the error: both are released as soon as it
              // returns, so it must copy what it wants to keep.
              if (reply) g_variant_unref(reply);
              g_clear_error(&error);
            },
            new Reply(std::move(pending->done)));
        // The running call holds its own references to the arguments and the connection, so both
        // can be let go here.
        if (pending->args) g_variant_unref(pending->args);
        g_object_unref(bus);
      },
      pending);
}

class DbusNotifications final : public NotificationService {
 public:
  explicit DbusNotifications(std::string app_name) : app_name_(std::move(app_name)) {}

  void available(std::function<void(bool)> done) override {
    // Any reply means that a service is there; its content is not looked at. No bus, an error and
    // a timeout all give false.
    call("GetServerInformation", nullptr, [done](GVariant* reply, const GError*) { done(reply != nullptr); });
  }

  void notify(const std::string& title, const std::string& body,
              std::function<void(std::expected<void, std::string>)> done) override {
    GVariantBuilder actions, hints;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    // In the Notify call, 0 replaces no earlier notification and -1 leaves the display time to the
    // service. The icon name is empty. g_variant_new consumes both builders, so they need no
    // clearing.
    GVariant* args =
        g_variant_new("(susssasa{sv}i)", app_name_.c_str(), 0u, "", title.c_str(), body.c_str(), &actions, &hints, -1);
    call("Notify", args, [done](GVariant* reply, const GError* error) {
      // The reply holds the new notification's id, which is dropped: nothing here refers to a
      // notification later.
      if (reply) return done({});
      done(std::unexpected(error_text(error)));
    });
  }

 private:
  std::string app_name_;
};

class NotificationPlugin final : public Plugin {
 public:
  explicit NotificationPlugin(std::shared_ptr<NotificationService> service) : service_(std::move(service)) {}
  std::string_view name() const override { return "notification"; }

  // Returns true for every command it knows, also when the answer is a refusal, and false for the
  // others without touching the responder. The form `return respond(...), true` answers and
  // reports in one statement.
  bool invoke(AppHandle& app, std::string_view command, Invocation& call, const CommandScopes&,
              Responder respond) override {
    if (command == "notify") {
      CommandArgs args(call);
      auto options = args.optional_value("options");
      if (!options) return respond(std::unexpected(options.error())), true;
      // Without `options` the whole payload is taken as the options, so {"title": "Call"} works
      // like {"options": {"title": "Call"}}.
      const Json& o = *options ? **options : std::get<Json>(call.payload);
      if (!o.is_object() || !o.contains("title") || !o["title"].is_string())
        return respond(std::unexpected(
                   concat("invalid args `options` for command `", call.command, "`: missing field `title`"))),
               true;
      std::string title = o["title"].get<std::string>();
      // A body that is not a text counts as missing and does not fail the command, unlike the
      // title.
      std::string body = o.contains("body") && o["body"].is_string() ? o["body"].get<std::string>() : "";
      // The task runs later, so it holds copies of the texts and a share in the service. It does
      // not refer to the plug-in or the call, which may be gone by then.
      app.post_to_main([service = service_, title, body, respond] {
        service->notify(title, body, [respond](std::expected<void, std::string> r) {
          respond(r ? CommandResult(Json())
                    : std::unexpected(concat("the notification could not be shown: ", r.error())));
        });
      });
      return true;
    }
    if (command == "is_permission_granted" || command == "request_permission" || command == "permission_state" ||
        command == "check_permissions") {
      // One query serves four commands: this one answers true or false, the other three "granted"
      // or "denied".
      bool as_flag = command == "is_permission_granted";
      app.post_to_main([service = service_, as_flag, respond] {
        service->available(
            [as_flag, respond](bool ok) { respond(as_flag ? Json(ok) : Json(ok ? "granted" : "denied")); });
      });
      return true;
    }
    if (command == "get_pending" || command == "get_active" || command == "list_channels") {
      respond(Json::array());
      return true;
    }
    // Accepted without any effect, so a page that calls them does not see an error.
    if (command == "register_action_types" || command == "register_listener" || command == "cancel" ||
        command == "cancel_all" || command == "remove_active" || command == "remove_all_active" ||
        command == "create_channel" || command == "delete_channel") {
      respond(Json());
      return true;
    }
    return false;
  }

 private:
  std::shared_ptr<NotificationService> service_;
};

}  // namespace

std::shared_ptr<NotificationService> make_dbus_notifications(std::string app_name) {
  return std::make_shared<DbusNotifications>(std::move(app_name));
}

std::unique_ptr<Plugin> make_notification_plugin(std::shared_ptr<NotificationService> service) {
  return std::make_unique<NotificationPlugin>(std::move(service));
}
