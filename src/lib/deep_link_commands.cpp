// "get_deep_link": the current link's URLs, normalised; [] when there is none.
#include "desktop/desktop_commands.hpp"
#include "framework/plugins/deep_link_plugin.hpp"
#include "framework/plugins/deep_link_url.hpp"

namespace desktop {

CommandResult get_deep_link(AppHandle& app) {
  auto* current = app.state().try_get<DeepLinkState>();
  if (!current) return std::unexpected(std::string("the deep-link plug-in is not registered"));
  return Json(normalised_urls(current->current()));
}

}  // namespace desktop
