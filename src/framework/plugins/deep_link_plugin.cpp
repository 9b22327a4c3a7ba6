/*
 * Filters the launch arguments down to links of the application's scheme and keeps them in a
 * lock-protected state object. That object is shared with the application's managed state, so a
 * later replace is visible to the next query. Links are stored as given and normalised only when
 * the page asks.
 */
#include "deep_link_plugin.hpp"

#include "deep_link_url.hpp"

void DeepLinkState::replace(std::vector<std::string> urls) {
  std::lock_guard lock(mutex_);
  urls_ = std::move(urls);
}

std::vector<std::string> DeepLinkState::current() const {
  // Returns a copy made under the lock, so the caller's list is unaffected by a later replace.
  std::lock_guard lock(mutex_);
  return urls_;
}

std::vector<std::string> keep_links(const std::vector<std::string>& args, std::string_view prefix) {
  std::vector<std::string> kept;
  for (const auto& a : args)
    if (a.starts_with(prefix)) kept.push_back(a);
  return kept;
}

namespace {

class DeepLinkPlugin final : public Plugin {
 public:
  DeepLinkPlugin(std::string scheme, std::vector<std::string> args)
      : scheme_(std::move(scheme)), args_(std::move(args)) {}

  std::string_view name() const override { return "deep-link"; }

  std::expected<void, std::string> initialize(AppHandle& app) override {
    // Until this runs the state pointer is null, and invoke dereferences it, so initialisation
    // must come first.
    state_ = std::make_shared<DeepLinkState>();
    state_->replace(keep_links(args_, scheme_ + "://"));
    app.state().manage(state_);
    return {};
  }

  bool invoke(AppHandle&, std::string_view command, Invocation&, const CommandScopes&, Responder respond) override {
    if (command != "get_current") return false;
    auto urls = normalised_urls(state_->current());
    // Null also results when links are stored but none of them can be normalised.
    respond(urls.empty() ? Json(nullptr) : Json(urls));
    return true;
  }

 private:
  std::string scheme_;
  std::vector<std::string> args_;
  std::shared_ptr<DeepLinkState> state_;
};

}  // namespace

std::unique_ptr<Plugin> make_deep_link_plugin(std::string scheme, std::vector<std::string> launch_args) {
  return std::make_unique<DeepLinkPlugin>(std::move(scheme), std::move(launch_args));
}
