#include "app_builder.hpp"

#include <gtk/gtk.h>

#include "acl.hpp"
#include "text.hpp"

AppBuilder::AppBuilder() : state_(std::make_unique<StateRegistry>()), check_(&check_command) {}

AppBuilder& AppBuilder::plugin(std::unique_ptr<Plugin> plugin) {
  plugins_.push_back(std::move(plugin));
  return *this;
}
AppBuilder& AppBuilder::invoke_handler(InvokeHandler handler) {
  handler_ = std::move(handler);
  return *this;
}
AppBuilder& AppBuilder::permission_check(PermissionCheck check) {
  check_ = std::move(check);
  return *this;
}
AppBuilder& AppBuilder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}
AppBuilder& AppBuilder::automation(bool allowed) {
  automation_ = allowed;
  return *this;
}

std::expected<std::unique_ptr<Application>, std::string> AppBuilder::build(PackageInfo package) {
  auto app = std::make_unique<Application>(std::move(package), std::move(state_),
                                           CommandRouter(std::move(check_), std::move(handler_)), automation_);
  for (auto& p : plugins_) {
    Plugin* plugin = p.get();
    app->add_plugin(std::move(p));
    if (auto ok = plugin->initialize(*app); !ok)
      return std::unexpected(concat("plugin ", plugin->name(), " failed to initialize: ", ok.error()));
  }
  plugins_.clear();
  if (!gtk_init_check(nullptr, nullptr)) return std::unexpected(std::string("cannot open a display"));
  if (setup_) {
    if (auto ok = setup_(*app); !ok)
      return std::unexpected(concat("error encountered during setup hook: ", ok.error()));
  }
  return app;
}
