#pragma once
// The shared test application handle, plus desktop services built from fakes.
#include <memory>

#include "desktop/desktop_services.hpp"
#include "platform/file_dialogs_scripted.hpp"
#include "platform/secret_store_memory.hpp"
#include "../support/fake_app_handle.hpp"

// Registers desktop services built from fakes (once per handle); returns them.
inline std::shared_ptr<desktop::DesktopServices> use_services(FakeAppHandle& app, std::shared_ptr<SecretStore> secrets,
                                                              std::shared_ptr<FileDialogs> dialogs) {
  auto s = std::make_shared<desktop::DesktopServices>();
  s->secrets = std::move(secrets);
  s->dialogs = std::move(dialogs);
  app.state().manage(s);
  return s;
}
