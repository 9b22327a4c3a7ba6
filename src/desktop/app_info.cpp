#include "desktop/desktop_commands.hpp"

namespace desktop {

CommandResult get_app_info(AppHandle& app) {
  const auto& p = app.package();
  return Json{{"name", p.name}, {"version", p.version}, {"frameworkVersion", p.framework_version}};
}

}  // namespace desktop
