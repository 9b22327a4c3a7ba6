#pragma once
// The opener plug-in ("opener"): hands web, mail and phone links to the
// system's handler, only when the URL matches the scopes the permission check
// handed over (the open-URL scope or the opener's global scope).
//   open_url {url} → null; refused: "url not allowed on the configured scope: {url}"
//   reveal_item_in_dir {path} or {paths: [...]} → null (absolute paths of existing files)
//   open_path → refused (no file is opened for the page)
#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "framework/plugin.hpp"

class SystemOpener {
 public:
  virtual ~SystemOpener() = default;
  // Both answer through `done`, on the main thread.
  virtual void open_url(const std::string& url, std::function<void(std::expected<void, std::string>)> done) = 0;
  virtual void reveal(const std::string& path, std::function<void(std::expected<void, std::string>)> done) = 0;
};

// The real one: GIO's default handler for the URL; the file manager for reveal.
std::shared_ptr<SystemOpener> make_gio_opener();

std::unique_ptr<Plugin> make_opener_plugin(std::shared_ptr<SystemOpener> opener = make_gio_opener());
