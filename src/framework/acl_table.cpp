// The tables of acl_table.hpp, made once from the generated rows
// (acl_table_data.hpp): every text becomes a view into the one text block.
#include "acl_table.hpp"

#include <string_view>
#include <vector>

#include "acl_table_data.hpp"

namespace acl {
namespace {

class Materialised {
 public:
  Materialised() {
    const auto& d = data::tables();
    views_.reserve(d.texts.size());
    for (const auto& t : d.texts) views_.emplace_back(d.text + t.offset, t.length);
    items_.reserve(d.list_items.size());
    for (auto i : d.list_items) items_.push_back(views_[i]);

    permissions_.reserve(d.permissions.size());
    for (const auto& p : d.permissions)
      permissions_.push_back(
          {views_[p.identifier], list(p.allowed), list(p.denied), {list(p.scope_allow), list(p.scope_deny)}});
    manifests_.reserve(d.manifests.size());
    for (const auto& m : d.manifests)
      manifests_.push_back({views_[m.name],
                            std::span<const Permission>(permissions_).subspan(m.first_permission, m.permission_count),
                            m.has_default_set, list(m.default_set)});
    origins_ = list(d.origins);
    entries_.reserve(d.entries.size());
    for (const auto& e : d.entries)
      entries_.push_back({views_[e.command], e.context, list(e.windows), e.scope_id, e.denied});
    for (const auto& s : d.scopes) scopes_.push_back({s.id, {list(s.allow), list(s.deny)}});
    for (const auto& g : d.globals) globals_.push_back({views_[g.plugin], {list(g.allow), list(g.deny)}});
  }

  std::span<const Manifest> manifests() const { return manifests_; }
  std::span<const std::string_view> origins() const { return origins_; }
  std::span<const Entry> entries() const { return entries_; }
  std::span<const CommandScope> scopes() const { return scopes_; }
  std::span<const GlobalScope> globals() const { return globals_; }

 private:
  std::span<const std::string_view> list(data::List l) const {
    return std::span<const std::string_view>(items_).subspan(l.first, l.count);
  }

  std::vector<std::string_view> views_, items_;
  std::vector<Permission> permissions_;
  std::vector<Manifest> manifests_;
  std::span<const std::string_view> origins_;
  std::vector<Entry> entries_;
  std::vector<CommandScope> scopes_;
  std::vector<GlobalScope> globals_;
};

const Materialised& tables() {
  static const Materialised made;
  return made;
}

}  // namespace

std::span<const Manifest> manifests() { return tables().manifests(); }
std::span<const std::string_view> origin_patterns() { return tables().origins(); }
std::span<const Entry> entries() { return tables().entries(); }
std::span<const CommandScope> command_scopes() { return tables().scopes(); }
std::span<const GlobalScope> global_scopes() { return tables().globals(); }

}  // namespace acl
