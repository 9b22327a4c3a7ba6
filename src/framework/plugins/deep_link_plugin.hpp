#pragma once
// The deep-link plug-in ("deep-link"): keeps the current link, the URLs of the
// most recent open of a link (at start: the links on the command line).
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "framework/plugin.hpp"

class DeepLinkState {
 public:
  void replace(std::vector<std::string> urls);
  std::vector<std::string> current() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> urls_;
};

// The arguments that begin with `prefix` ("zentrova-one://", compared
// case-sensitively), in their order, exactly as given.
std::vector<std::string> keep_links(const std::vector<std::string>& args, std::string_view prefix);

// Registers a DeepLinkState as managed state when initialised. Command
// "get_current": the current link's URLs normalised, or null.
std::unique_ptr<Plugin> make_deep_link_plugin(std::string scheme, std::vector<std::string> launch_args);
