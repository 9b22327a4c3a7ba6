#include <gio/gio.h>
#include <gtest/gtest.h>

#include "support/service_missing.hpp"

#include <future>
#include <mutex>
#include <thread>

#include "desktop/desktop_commands.hpp"
#include "fake_app_handle.hpp"
#include "framework/plugins/notification_plugin.hpp"
#include "lib/command_table.hpp"

namespace {

// GDBus checks incoming calls against this description before on_call runs, so the argument types
// here have to agree with the format string on_call unpacks with.
constexpr const char* kIntrospection = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
  </interface>
</node>)";

struct Received {
  std::string app_name, icon, title, body;
  std::size_t actions = 0, hints = 0;
};

// Owns org.freedesktop.Notifications on the session bus from its own thread and
// records every Notify call. A title of "refuse" is answered with an error.
class NotificationListener {
 public:
  NotificationListener() {
    std::promise<bool> ready;
    // Waiting on this future keeps the constructor from returning until the name request is
    // settled, so a test can check owned() straight away and no Notify is sent too early.
    auto owned = ready.get_future();
    thread_ = std::thread([this, &ready] { run(ready); });
    owned_ = owned.get();
  }
  ~NotificationListener() {
    if (loop_) g_main_loop_quit(loop_);
    thread_.join();
  }
  bool owned() const { return owned_; }
  // Returns a copy, so the caller can look through it without holding the lock.
  std::vector<Received> calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  void run(std::promise<bool>& ready) {
    GMainContext* context = g_main_context_new();
    // GDBus delivers calls for a registered object to the context that was the thread's default at
    // registration. Without this push, on_call would be dispatched by the test thread's default
    // context instead of this loop.
    g_main_context_push_thread_default(context);
    g_autoptr(GError) error = nullptr;
    g_autofree char* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    // Opens a connection of its own instead of the shared one, so the listener is a separate peer
    // on the bus. The message-bus flag is needed for the greeting that gives a connection its
    // unique name.
    g_autoptr(GDBusConnection) bus = address ? g_dbus_connection_new_for_address_sync(
                                                   address,
                                                   GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                                   nullptr, nullptr, &error)
                                             : nullptr;
    bool ok = false;
    if (bus) {
      g_autoptr(GDBusNodeInfo) node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
      static const GDBusInterfaceVTable vtable = {&NotificationListener::on_call, nullptr, nullptr, {}};
      // The object is registered before the name is requested, so that once the name is owned
      // there is already something at the path to answer a call.
      guint id = g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0], &vtable,
                                                   this, nullptr, nullptr);
      g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
          bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
          g_variant_new("(su)", "org.freedesktop.Notifications", 4u /* do not queue */), G_VARIANT_TYPE("(u)"),
          G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
      // Stays 0 when the request itself fails, which then counts as not owning the name.
      guint32 result = 0;
      if (reply) g_variant_get(reply, "(u)", &result);
      ok = id != 0 && result == 1;  // primary owner
    }
    loop_ = g_main_loop_new(context, FALSE);
    // Reached on the failing paths as well; otherwise the constructor would wait forever.
    ready.set_value(ok);
    if (ok) g_main_loop_run(loop_);
    g_main_loop_unref(loop_);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  }

  static void on_call(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* params,
                      GDBusMethodInvocation* invocation, gpointer self) {
    auto* me = static_cast<NotificationListener*>(self);
    const char *app, *icon, *title, *body;
    guint32 replaces;
    gint32 expires;
    g_autoptr(GVariantIter) actions = nullptr;
    g_autoptr(GVariantIter) hints = nullptr;
    // "&s" borrows the strings from params, so they are valid only while params lives; Received
    // copies them into its own strings. The two iterators are owned here and released by
    // g_autoptr. Every member of the tuple has to be unpacked, including the two numbers that are
    // not recorded.
    g_variant_get(params, "(&su&s&s&sasa{sv}i)", &app, &replaces, &icon, &title, &body, &actions, &hints, &expires);
    {
      std::lock_guard lock(me->mutex_);
      me->calls_.push_back(
          {app, icon, title, body, g_variant_iter_n_children(actions), g_variant_iter_n_children(hints)});
    }
    // The call has already been recorded at this point, so a refused notification still shows up
    // in calls().
    if (std::string_view(title) == "refuse")
      g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.Notifications.Error.Refused",
                                                 "Too many notifications");
    else
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 7u));
  }

  std::thread thread_;
  GMainLoop* loop_ = nullptr;
  bool owned_ = false;
  std::mutex mutex_;
  std::vector<Received> calls_;
};

bool session_bus_available() {
  g_autoptr(GError) error = nullptr;
  g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  return bus != nullptr;
}

// Calls "show_notification" as the main thread does: the call returns at once
// and the answer arrives from this thread's main context once the service
// replied.
CommandResult show(FakeAppHandle& app, const std::string& title, const std::string& body) {
  std::optional<CommandResult> answer;
  desktop::show_notification(app, title, body, Responder([&](CommandResult r) { answer = std::move(r); }));
  // An answer already present here would mean the command did not wait for the service.
  EXPECT_FALSE(answer) << "answered before the service replied";
  // Monotonic time is in microseconds, so the limit is 10,000,000 ticks ahead and does not move if
  // the wall clock is changed.
  gint64 limit = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
  while (!answer && g_get_monotonic_time() < limit) g_main_context_iteration(nullptr, TRUE);
  if (!answer) return std::unexpected(std::string("no answer within 10 s"));
  return *answer;
}

TEST(ShowNotification, ReachesTheNotificationService) {
  if (!session_bus_available()) SERVICE_MISSING() << "no session bus (run under the test harness)";
  NotificationListener listener;
  if (!listener.owned()) SERVICE_MISSING() << "another notification service owns the name";

  FakeAppHandle app;
  auto services = use_services(app, std::make_shared<MemorySecretStore>(), nullptr);
  // Takes effect although the services are already registered, because use_services returns the
  // same shared object it gave to the app.
  services->notifications = make_dbus_notifications("Zentrova One");

  auto shown = show(app, "Build finished", "All 12 checks passed");
  ASSERT_TRUE(shown) << shown.error();
  EXPECT_EQ(*shown, Json(nullptr));
  auto refused = show(app, "refuse", "x");
  ASSERT_FALSE(refused);
  // Just the service's own message: the "GDBus.Error:" prefix and error name that GLib puts in
  // front of remote errors must have been removed.
  EXPECT_EQ(refused.error(), "Too many notifications");

  auto calls = listener.calls();
  // Two entries: the accepted call and the refused one, in the order they were sent.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].app_name, "Zentrova One");
  EXPECT_EQ(calls[0].title, "Build finished");
  EXPECT_EQ(calls[0].body, "All 12 checks passed");
  EXPECT_EQ(calls[0].icon, "");
  EXPECT_EQ(calls[0].actions, 0u);
  EXPECT_EQ(calls[0].hints, 0u);
}

TEST(ShowNotification, WithoutBodyIsRefusedByTheDispatcherAndShowsNothing) {
  // No services are registered, so the refusal has to come before the command looks for them;
  // otherwise the error text would be a different one.
  FakeAppHandle app;
  Invocation call;
  call.command = "show_notification";
  call.payload = Json{{"title", "t"}};
  std::optional<CommandResult> answer;
  auto table = app::build_command_table();
  ASSERT_TRUE(table);
  // Dispatch returns true even though the arguments are refused: the error travels through the
  // responder, and it does so before dispatch returns, with no main loop turned.
  ASSERT_TRUE((*table)->dispatch(app, call, Responder([&](CommandResult r) { answer = std::move(r); })));
  ASSERT_TRUE(answer && !*answer);
  EXPECT_EQ(answer->error(),
            "invalid args `body` for command `show_notification`: command show_notification missing required key body");
}

TEST(GetAppInfo, AnswersNameVersionAndFrameworkAlike) {
  FakeAppHandle app;
  auto first = desktop::get_app_info(app);
  ASSERT_TRUE(first);
  EXPECT_EQ((*first)["name"], "Zentrova One");
  EXPECT_EQ((*first)["version"], "1.3.9");
  EXPECT_EQ((*first)["frameworkVersion"], "test-framework 0.1");
  EXPECT_EQ(*desktop::get_app_info(app), *first);
}

}  // namespace
