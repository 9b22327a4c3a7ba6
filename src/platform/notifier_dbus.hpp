#pragma once
#include <memory>
#include <string>

#include "platform/notifier.hpp"

// Notifications through org.freedesktop.Notifications on the session bus.
// `app_name` is sent as the sending application's name.
std::unique_ptr<Notifier> make_dbus_notifier(std::string app_name);
