#pragma once
// The local asset server: plain HTTP on loopback only (127.0.0.1 and, when the
// same port is free there, ::1) at a port the operating system picks.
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

// A port the OS picked on 127.0.0.1, held bound and listening until the server takes it.
struct PickedPort {
  GPtr<GSocket> socket;
  std::uint16_t port = 0;
};
std::expected<PickedPort, std::string> pick_free_port();

// Answers one request target ("/assets/x.js?v=1"). Runs on the asynchronous runtime.
using AssetSource = std::function<ServedAsset(std::string_view request_target)>;

// The "localhost" plug-in: starts serving `source` on `port` when initialised.
std::unique_ptr<Plugin> make_localhost_plugin(PickedPort port, AssetSource source);
