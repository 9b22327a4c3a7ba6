#pragma once
// The compiled permission tables as the build writes them: one block of text
// and rows of plain numbers that point into it. Integers and one string
// literal cost the compiler next to nothing, however many rows there are;
// acl_table.cpp turns them into the tables of acl_table.hpp once, on first use.
#include <cstdint>
#include <span>

namespace acl::data {

struct Text {  // kText[offset, offset + length)
  std::uint32_t offset, length;
};
struct List {  // list_items[first, first + count), each an index into texts
  std::uint32_t first, count;
};
struct PermissionRow {
  std::uint32_t identifier;
  List allowed, denied, scope_allow, scope_deny;
};
struct ManifestRow {
  std::uint32_t name;
  std::uint32_t first_permission, permission_count;
  bool has_default_set;
  List default_set;
};
struct EntryRow {
  std::uint32_t command;
  std::int32_t context;
  List windows;
  std::uint32_t scope_id;
  bool denied;
};
struct ScopeRow {
  std::uint32_t id;
  List allow, deny;
};
struct GlobalRow {
  std::uint32_t plugin;
  List allow, deny;
};

struct Tables {
  const char* text;
  std::span<const Text> texts;
  std::span<const std::uint32_t> list_items;
  std::span<const PermissionRow> permissions;
  std::span<const ManifestRow> manifests;
  List origins;
  std::span<const EntryRow> entries;
  std::span<const ScopeRow> scopes;
  std::span<const GlobalRow> globals;
};

// Generated (build/generated/acl_table.cpp).
const Tables& tables();

}  // namespace acl::data
