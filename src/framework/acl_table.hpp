#pragma once
// The compiled permission tables: the permission manifests, the origin
// patterns of the capabilities, and the resolved command entries with their
// scopes. Generated at build time from config/acl/ (see resolve_permissions.cpp
// there); nothing here is read or changed at run time.
#include <cstdint>
#include <span>
#include <string_view>

namespace acl {

// A scope's allow and deny lists; each value is a JSON text such as {"url":"https://*/*"}.
struct ScopeLists {
  std::span<const std::string_view> allow;
  std::span<const std::string_view> deny;
};

struct Permission {
  std::string_view identifier;
  std::span<const std::string_view> commands_allowed;
  std::span<const std::string_view> commands_denied;
  ScopeLists scope;
};

struct Manifest {
  std::string_view name;  // "http", "core:window", "__app-acl__"
  std::span<const Permission> permissions;
  bool has_default_set;
  std::span<const std::string_view> default_set;  // identifiers, or "core:path:default" style references
};

// Context of an entry: the framework's own asset protocol, or a page whose URL
// matches origin_patterns()[context].
inline constexpr int kLocalContext = -1;

struct Entry {
  std::string_view command;  // "get_app_info", "plugin:http|fetch", "plugin:window|set_focus"
  int context;
  std::span<const std::string_view> windows;  // window-label patterns
  std::uint32_t scope_id;                     // 0: no command scope
  bool denied;
};

struct CommandScope {
  std::uint32_t id;
  ScopeLists scope;
};

struct GlobalScope {
  std::string_view plugin;  // "opener"
  ScopeLists scope;
};

std::span<const Manifest> manifests();
std::span<const std::string_view> origin_patterns();
std::span<const Entry> entries();
std::span<const CommandScope> command_scopes();
std::span<const GlobalScope> global_scopes();

}  // namespace acl
