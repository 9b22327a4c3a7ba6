#pragma once
// The local asset server: plain HTTP on loopback only, at a port the operating
// system picks, owned on both 127.0.0.1 and ::1 so that "localhost" reaches this
// server whichever family a client tries first (::1 only when the machine has it).
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <gio/gio.h>

#include "asset_server.hpp"
#include "gobject_ptr.hpp"
#include "plugin.hpp"

// A port held bound and listening on 127.0.0.1 and (unless the machine has no
// IPv6 loopback) on ::1, until the server takes it.
struct PickedPort {
  GPtr<GSocket> socket;
  GPtr<GSocket> socket_v6;  // null only when ::1 does not exist here
  std::uint16_t port = 0;
};
// A port free on both families: the OS picks one on 127.0.0.1, and another is
// tried while that one is taken on ::1. Fails when ::1 exists but cannot be bound.
std::expected<PickedPort, std::string> pick_free_port();

// Binds `port` (0: the OS picks) on 127.0.0.1 and, when `with_v6`, the same port on ::1.
std::expected<PickedPort, std::string> claim_loopback_port(std::uint16_t port, bool with_v6);
// Whether this machine has an IPv6 loopback address to listen on.
bool ipv6_loopback_available();

// Answers one request target ("/assets/x.js?v=1"). Runs on the asynchronous runtime.
using AssetSource = std::function<ServedAsset(std::string_view request_target)>;

// The "localhost" plug-in: starts serving `source` on `port` when initialised.
std::unique_ptr<Plugin> make_localhost_plugin(PickedPort port, AssetSource source);
