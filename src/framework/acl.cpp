// The permission check of every bridge call, over the compiled tables.
#include "acl.hpp"

#include <set>
#include <unordered_map>
#include <vector>

#include "acl_table.hpp"
#include "launch_origins.hpp"
#include "text.hpp"
#include "url_pattern.hpp"

namespace {

// Pages of the framework's own asset protocol count as local.
constexpr std::string_view kLocalAssetPrefix = "zentrova-one-asset://localhost/";

using EntryIndex = std::unordered_map<std::string_view, std::vector<const acl::Entry*>>;

// Built once, on first use. Keys and pointers refer into acl::entries(), so that table has to stay
// in place; a command listed several times keeps all its entries.
const EntryIndex& entries_by_command() {
  static const EntryIndex index = [] {
    EntryIndex out;
    for (const auto& e : acl::entries()) out[e.command].push_back(&e);
    return out;
  }();
  return index;
}

// A development launch that names another development server (launch_origins.hpp) has each URL
// pattern on the configured one admit the same paths on that server as well.
std::vector<Json> parse_values(std::span<const std::string_view> texts) {
  std::vector<Json> out;
  auto substitutes = launch_origin_substitutes();
  for (auto t : texts) {
    out.push_back(Json::parse(t));
    if (substitutes.empty()) continue;
    auto& value = out.back();
    if (!value.is_object() || !value.contains("url") || !value["url"].is_string()) continue;
    auto url = value["url"].get<std::string>();
    auto moved = substitute_origin(url, substitutes);
    // The URL lies outside the substituted origins; a copy would only duplicate the pattern.
    if (moved == url) continue;
    Json copy = value;
    copy["url"] = moved;
    out.push_back(std::move(copy));
  }
  return out;
}

// Null when the id has no scope. The map is filled on first use and not changed afterwards, so the
// pointer stays valid. Allow and deny values both go through parse_values, so a denial covers a
// substituted server too.
const CommandScopes* command_scope(std::uint32_t id) {
  static const std::unordered_map<std::uint32_t, CommandScopes> scopes = [] {
    std::unordered_map<std::uint32_t, CommandScopes> out;
    for (const auto& s : acl::command_scopes())
      out[s.id] = CommandScopes{parse_values(s.scope.allow), parse_values(s.scope.deny)};
    return out;
  }();
  auto it = scopes.find(id);
  return it == scopes.end() ? nullptr : &it->second;
}

const CommandScopes* global_scope(std::string_view plugin) {
  static const std::unordered_map<std::string_view, CommandScopes> scopes = [] {
    std::unordered_map<std::string_view, CommandScopes> out;
    for (const auto& g : acl::global_scopes())
      out[g.plugin] = CommandScopes{parse_values(g.scope.allow), parse_values(g.scope.deny)};
    return out;
  }();
  auto it = scopes.find(plugin);
  return it == scopes.end() ? nullptr : &it->second;
}

// "plugin:opener|open_url" → "opener"; the application's own commands have none.
std::string_view plugin_of(std::string_view command) {
  if (!command.starts_with("plugin:")) return {};
  command.remove_prefix(7);
  // Without a "|", find gives npos and the whole rest is returned: "plugin:opener" yields
  // "opener".
  return command.substr(0, command.find('|'));
}

void append(CommandScopes& into, const CommandScopes& from) {
  into.allow.insert(into.allow.end(), from.allow.begin(), from.allow.end());
  into.deny.insert(into.deny.end(), from.deny.begin(), from.deny.end());
}

}  // namespace

// Considers the command's entries whose window pattern and page context both match: one denial
// among them refuses, otherwise one permission is enough. The scopes are only collected for the
// caller, not applied to the call's arguments, which this function does not see.
std::expected<CommandScopes, std::string> check_command(std::string_view command, std::string_view window_label,
                                                        std::string_view page_url) {
  auto refused = [&] { return std::unexpected(concat("Command ", command, " not allowed by ACL")); };
  const auto& index = entries_by_command();
  auto found = index.find(command);
  if (found == index.end()) return refused();

  // The prefix ends in "/", so a host that merely begins with "localhost" does not count.
  bool local = page_url.starts_with(kLocalAssetPrefix);
  // Each origin pattern is matched against the page at most once per call.
  auto origins = acl::origin_patterns();
  // -1 is not yet tested, 0 no match, 1 a match.
  std::vector<signed char> origin_match(origins.size(), -1);
  auto origin_matches = [&](std::size_t i) {
    if (origin_match[i] < 0) origin_match[i] = url_matches(origins[i], page_url) ? 1 : 0;
    return origin_match[i] == 1;
  };
  bool allowed = false;
  // A set, so that a scope shared by several matching entries is added once.
  std::set<std::uint32_t> scope_ids;
  for (const acl::Entry* e : found->second) {
    bool window_ok = false;
    for (auto pattern : e->windows) window_ok = window_ok || glob_matches(pattern, window_label);
    if (!window_ok) continue;
    // A context other than kLocalContext is used as an index into origins and must lie within it.
    bool context_ok = e->context == acl::kLocalContext ? local : origin_matches(static_cast<std::size_t>(e->context));
    if (!context_ok) continue;
    if (e->denied) return refused();
    // The loop goes on after a permission: a later entry may still deny, and a denial wins
    // whatever the order.
    allowed = true;
    if (e->scope_id != 0) scope_ids.insert(e->scope_id);
  }
  if (!allowed) return refused();

  CommandScopes scopes;
  for (auto id : scope_ids)
    if (const auto* s = command_scope(id)) append(scopes, *s);
  // The plugin's global scope comes on top of those of the matched entries; the application's own
  // commands skip this.
  if (auto plugin = plugin_of(command); !plugin.empty())
    if (const auto* g = global_scope(plugin)) append(scopes, *g);
  return scopes;
}
