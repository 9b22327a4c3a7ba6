#pragma once
// The updater plug-in ("updater"): fetches the update manifest from its one
// HTTPS endpoint, offers a newer version only, downloads the package for this
// platform beside the program while checking its minisign signature against
// the configured key, and installs it by renaming it over the executable.
// Restarting afterwards is the process plug-in's.
//   check → null, or {rid, currentVersion, version, date, body}
//   download {rid} → null (the verified package is staged)
//   install {rid} → null
//   download_and_install {rid} → null
// Download progress goes to the page as the event "updater://download-progress":
//   {rid, event: "Started", contentLength (null when unknown)}
//   {rid, event: "Progress", chunkLength}, {rid, event: "Finished"}
#include <filesystem>
#include <memory>
#include <string>

#include "framework/plugin.hpp"
#include "framework/soup_worker.hpp"

struct UpdaterSettings {
  std::string endpoint;         // https URL of the update manifest
  std::string public_key;       // minisign public key, Base64 of the key file
  std::string current_version;  // the running version
  std::string target = "linux-x86_64";
  std::filesystem::path executable;  // empty: the running program
  SoupWorkerOptions network;         // tests trust their own certificate here
};

inline constexpr std::string_view kUpdaterProgressEvent = "updater://download-progress";

std::unique_ptr<Plugin> make_updater_plugin(UpdaterSettings settings);
