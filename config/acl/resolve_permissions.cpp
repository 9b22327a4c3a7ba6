// Build-time resolver of the permission tables. Reads the permission manifests
// (permissions/*.json), the capabilities (capabilities/*.json, in the order
// given) and one build flavour (flavours/<name>.json), and writes:
//   <out>/acl_table.cpp               the compiled tables as rows of framework/acl_table_data.hpp
//   <out>/config/build_flavour.hpp    the flavour's hosts and update settings
// Usage: zo_acl_resolve OUT_DIR FLAVOUR_JSON ENDPOINT_OVERRIDE_OR_EMPTY [--ca-file=PEM]
//          --capabilities CAP.json... --manifests MANIFEST.json...
//
// Manifest rules: every name in "commands" gets "allow-<name>" and
// "deny-<name>" (underscores as hyphens) allowing or denying exactly that
// command; "permissions" adds further ones; "default" is a list of identifiers
// (or "<manifest>:default" style references), "all" for every allow-
// permission, or absent for no default set.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using nlohmann::ordered_json;

namespace {

struct Permission {
  std::string identifier;
  std::vector<std::string> allow, deny;
  std::vector<std::string> scope_allow, scope_deny;  // JSON texts
};

struct Manifest {
  std::string name;
  std::vector<Permission> permissions;
  bool has_default = false;
  std::vector<std::string> default_set;
  const Permission* find(const std::string& id) const {
    for (const auto& p : permissions)
      if (p.identifier == id) return &p;
    return nullptr;
  }
};

struct Entry {
  std::string command;
  int context;
  int capability;
  unsigned scope_id;
  bool denied;
};

[[noreturn]] void fail(const std::string& why) { throw std::runtime_error(why); }

ordered_json read_json(const std::string& path) {
  std::ifstream in(path);
  if (!in) fail("cannot read " + path);
  return ordered_json::parse(in);
}

std::string kebab(std::string s) {
  for (auto& c : s)
    if (c == '_') c = '-';
  return s;
}

std::vector<std::string> texts(const ordered_json& j) {
  std::vector<std::string> out;
  if (j.is_array())
    for (const auto& v : j) out.push_back(v.get<std::string>());
  return out;
}

std::vector<std::string> scope_values(const ordered_json& j) {
  std::vector<std::string> out;
  if (j.is_array())
    for (const auto& v : j) out.push_back(v.dump());
  return out;
}

Manifest load_manifest(const ordered_json& j) {
  Manifest m;
  m.name = j.at("name").get<std::string>();
  for (const auto& c : texts(j.value("commands", ordered_json::array()))) {
    m.permissions.push_back({"allow-" + kebab(c), {c}, {}, {}, {}});
    m.permissions.push_back({"deny-" + kebab(c), {}, {c}, {}, {}});
  }
  for (const auto& p : j.value("permissions", ordered_json::array())) {
    Permission perm{p.at("identifier").get<std::string>(),
                    texts(p.value("allow", ordered_json::array())),
                    texts(p.value("deny", ordered_json::array())),
                    {},
                    {}};
    if (p.contains("scope")) {
      perm.scope_allow = scope_values(p["scope"].value("allow", ordered_json::array()));
      perm.scope_deny = scope_values(p["scope"].value("deny", ordered_json::array()));
    }
    m.permissions.push_back(std::move(perm));
  }
  if (j.contains("default")) {
    m.has_default = true;
    if (j["default"].is_string() && j["default"] == "all") {
      for (const auto& p : m.permissions)
        if (p.identifier.starts_with("allow-")) m.default_set.push_back(p.identifier);
    } else {
      m.default_set = texts(j["default"]);
    }
  }
  std::set<std::string> seen;
  for (const auto& p : m.permissions)
    if (!seen.insert(p.identifier).second) fail(m.name + ": duplicate permission " + p.identifier);
  return m;
}

// Replaces "{key}" with the flavour's text value of that key.
std::string substitute(std::string text, const ordered_json& flavour) {
  for (auto it = flavour.begin(); it != flavour.end(); ++it) {
    if (!it.value().is_string()) continue;
    std::string key = "{" + it.key() + "}";
    for (auto pos = text.find(key); pos != std::string::npos; pos = text.find(key, pos))
      text.replace(pos, key.size(), it.value().get<std::string>());
  }
  if (std::regex_search(text, std::regex("\\{[a-z_0-9]+\\}"))) fail("unknown placeholder in " + text);
  return text;
}

class Resolver {
 public:
  explicit Resolver(std::vector<Manifest> manifests) : manifests_(std::move(manifests)) {
    for (const auto& m : manifests_) by_name_[m.name] = &m;
  }

  // The permissions a reference names, in order ("sql:default" expands the set).
  std::vector<std::pair<const Manifest*, const Permission*>> expand(const std::string& ref) const {
    auto colon = ref.rfind(':');
    std::string manifest = colon == std::string::npos ? "__app-acl__" : ref.substr(0, colon);
    std::string id = colon == std::string::npos ? ref : ref.substr(colon + 1);
    auto it = by_name_.find(manifest);
    if (it == by_name_.end()) fail("unknown manifest in " + ref);
    const Manifest& m = *it->second;
    std::vector<std::pair<const Manifest*, const Permission*>> out;
    if (id == "default") {
      if (!m.has_default) fail(ref + ": manifest has no default set");
      for (const auto& item : m.default_set) {
        auto part = item.find(':') == std::string::npos ? expand(m.name + ":" + item) : expand(item);
        out.insert(out.end(), part.begin(), part.end());
      }
      return out;
    }
    const Permission* p = m.find(id);
    if (!p) fail("unknown permission " + ref);
    out.emplace_back(&m, p);
    return out;
  }

  const std::vector<Manifest>& manifests() const { return manifests_; }

 private:
  std::vector<Manifest> manifests_;
  std::map<std::string, const Manifest*> by_name_;
};

std::string plugin_of(const std::string& manifest) {
  return manifest.starts_with("core:") ? manifest.substr(5) : manifest;
}

std::string command_name(const Manifest& m, const std::string& command) {
  if (m.name == "__app-acl__") return command;
  return "plugin:" + plugin_of(m.name) + "|" + command;
}

std::string literal(const std::string& s) { return ordered_json(s).dump(); }

// The generated tables: one block of text (each distinct text once) and rows
// of plain numbers that point into it (framework/acl_table_data.hpp). Rows of
// integers and one long literal compile in a moment, however many there are.
class Pool {
 public:
  std::uint32_t text(const std::string& value) {
    auto [it, added] = index_.try_emplace(value, static_cast<std::uint32_t>(texts_.size()));
    if (added) {
      texts_.emplace_back(block_.size(), value.size());
      block_ += value;
    }
    return it->second;
  }
  // "{first, count}" of a new list of texts.
  std::string list(const std::vector<std::string>& values) {
    std::string row = "{" + std::to_string(items_.size()) + ", " + std::to_string(values.size()) + "}";
    for (const auto& v : values) items_.push_back(text(v));
    return row;
  }

  // The block as a C++ literal in lines of escaped text, and the two arrays.
  std::string definitions() const {
    std::ostringstream out;
    out << "const char kText[] =\n";
    constexpr std::size_t kLine = 96;
    if (block_.empty()) out << "    \"\"";
    for (std::size_t i = 0; i < block_.size(); i += kLine) {
      out << "    \"";
      for (char c : block_.substr(i, kLine)) {
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
          out << '\\' << c;
        else if (u < 0x20 || u >= 0x7f)
          out << '\\' << std::oct << ((u >> 6) & 7) << ((u >> 3) & 7) << (u & 7) << std::dec;
        else
          out << c;
      }
      out << "\"" << (i + kLine < block_.size() ? "\n" : "");
    }
    out << ";\n\nconst acl::data::Text kTexts[] = {";
    for (std::size_t i = 0; i < texts_.size(); ++i)
      out << (i % 8 ? " " : "\n    ") << "{" << texts_[i].first << ", " << texts_[i].second << "},";
    out << "\n};\n\nconst std::uint32_t kListItems[] = {";
    for (std::size_t i = 0; i < items_.size(); ++i) out << (i % 16 ? " " : "\n    ") << items_[i] << ",";
    if (items_.empty()) out << "0";
    out << "\n};\n";
    return out.str();
  }
  std::size_t item_count() const { return items_.size(); }
  std::size_t text_count() const { return texts_.size(); }

 private:
  std::string block_;
  std::map<std::string, std::uint32_t> index_;
  std::vector<std::pair<std::size_t, std::size_t>> texts_;
  std::vector<std::uint32_t> items_;
};

// Leaves a file that already holds this text untouched (the build re-checks
// outputs, so nothing that includes it is compiled again).
void write_file(const std::string& path, const std::string& text) {
  {
    std::ifstream old(path, std::ios::binary);
    if (old && std::string(std::istreambuf_iterator<char>(old), {}) == text) return;
  }
  std::ofstream out(path);
  if (!out) fail("cannot write " + path);
  out << text;
}

void write_flavour(const std::string& out_dir, const ordered_json& f, const std::string& endpoint,
                   const std::string& ca_file) {
  auto s = [&](const char* key) { return literal(f.at(key).get<std::string>()); };
  std::ostringstream h;
  h << "#pragma once\n// Generated from config/acl/flavours/" << f.at("flavour").get<std::string>()
    << ".json by the build. Do not edit.\n#include <array>\n#include <span>\n#include <string_view>\n\n"
    << "namespace config::flavour {\n\n"
    << "inline constexpr std::string_view kName = " << s("flavour") << ";\n"
    << "inline constexpr std::string_view kMakerDomain = " << s("maker_domain") << ";\n"
    << "inline constexpr std::string_view kApiOrigin = " << s("api_origin") << ";\n"
    << "inline constexpr std::string_view kObjectStorageOrigin = " << s("object_storage_origin") << ";\n"
    << "inline constexpr std::string_view kRealtimeOrigin = " << s("realtime_origin") << ";\n"
    << "inline constexpr std::string_view kMediaRelayOrigin = " << s("media_relay_origin") << ";\n"
    << "inline constexpr std::string_view kApiSocketOrigin = " << s("api_socket_origin") << ";\n"
    << "inline constexpr std::string_view kSpeechToTextOrigin = " << s("speech_to_text_origin") << ";\n"
    << "inline constexpr std::string_view kApiHost = " << s("api_host") << ";\n"
    << "inline constexpr std::string_view kApiHost2 = " << s("api_host_2") << ";\n"
    << "inline constexpr std::string_view kRealtimeHost = " << s("realtime_host") << ";\n"
    << "// The update manifest's one endpoint and the minisign public key (Base64 of the key file).\n"
    << "inline constexpr std::string_view kUpdaterEndpoint = "
    << (endpoint.empty() ? s("updater_endpoint") : literal(endpoint)) << ";\n"
    << "inline constexpr std::string_view kUpdaterPublicKey = " << s("updater_pubkey") << ";\n"
    << "// Certificate authorities the updater trusts instead of the system's: set only\n"
    << "// by builds for the end-to-end tests (a local HTTPS server); empty in products.\n"
    << "inline constexpr std::string_view kUpdaterCaFile = " << literal(ca_file) << ";\n\n"
    << "// The outside origins of the policy's \"connect-src\", after \"'self' blob: ipc:\", in order:\n"
    << "// API (https), object storage (https), realtime (wss), media relay (wss), API (wss), speech-to-text (wss).\n"
    << "inline constexpr std::array<std::string_view, 6> kConnectSrcOrigins = {\n"
    << "    kApiOrigin, kObjectStorageOrigin, kRealtimeOrigin, kMediaRelayOrigin, kApiSocketOrigin, "
       "kSpeechToTextOrigin};\n"
    << "constexpr std::span<const std::string_view> connect_src_hosts() { return kConnectSrcOrigins; }\n\n"
    << "}  // namespace config::flavour\n";
  write_file(out_dir + "/config/build_flavour.hpp", h.str());
}

void write_tables(const std::string& out_dir, const Resolver& r, const std::vector<ordered_json>& capabilities,
                  const ordered_json& flavour) {
  Pool pool;
  std::vector<std::string> origins;
  std::vector<Entry> entries;
  std::vector<std::pair<unsigned, std::pair<std::vector<std::string>, std::vector<std::string>>>> scopes;
  std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> globals;
  std::vector<std::string> window_arrays;

  for (std::size_t ci = 0; ci < capabilities.size(); ++ci) {
    const auto& cap = capabilities[ci];
    window_arrays.push_back(pool.list(texts(cap.at("windows"))));
    std::vector<int> contexts;
    if (cap.value("local", false)) contexts.push_back(-1);
    for (const auto& raw : texts(cap.value("remote", ordered_json::array()))) {
      auto pattern = substitute(raw, flavour);
      std::size_t i = 0;
      while (i < origins.size() && origins[i] != pattern) ++i;
      if (i == origins.size()) origins.push_back(pattern);
      contexts.push_back(static_cast<int>(i));
    }
    // One grant per reference: its permissions, and per allowed command its scope id.
    struct Grant {
      std::string command;
      unsigned scope_id;
      bool denied;
    };
    std::vector<Grant> grants;
    for (const auto& ref : cap.at("permissions")) {
      std::string id = ref.is_string() ? ref.get<std::string>() : ref.at("identifier").get<std::string>();
      std::vector<std::string> allow, deny;
      if (ref.is_object()) {
        for (const auto& v : ref.value("allow", ordered_json::array())) allow.push_back(substitute(v.dump(), flavour));
        for (const auto& v : ref.value("deny", ordered_json::array())) deny.push_back(substitute(v.dump(), flavour));
      }
      for (auto [m, p] : r.expand(id)) {
        if (p->allow.empty() && p->deny.empty()) {  // a scope of the whole plug-in
          auto& g = globals[plugin_of(m->name)];
          for (const auto& v : p->scope_allow) g.first.push_back(v);
          for (const auto& v : p->scope_deny) g.second.push_back(v);
          continue;
        }
        bool scoped = ref.is_object() || !p->scope_allow.empty() || !p->scope_deny.empty();
        for (const auto& c : p->allow) {
          unsigned sid = 0;
          if (scoped) {
            sid = static_cast<unsigned>(scopes.size() + 1);
            auto a = p->scope_allow, d = p->scope_deny;
            a.insert(a.end(), allow.begin(), allow.end());
            d.insert(d.end(), deny.begin(), deny.end());
            scopes.push_back({sid, {a, d}});
          }
          grants.push_back({command_name(*m, c), sid, false});
        }
        for (const auto& c : p->deny) grants.push_back({command_name(*m, c), 0, true});
      }
    }
    for (int ctx : contexts)
      for (const auto& g : grants) entries.push_back({g.command, ctx, static_cast<int>(ci), g.scope_id, g.denied});
  }

  // Manifests and their permissions, in order; a manifest's permissions are
  // one run of rows.
  std::ostringstream permission_rows, manifest_rows;
  std::size_t permission_count = 0;
  for (const auto& m : r.manifests()) {
    manifest_rows << "    {" << pool.text(m.name) << ", " << permission_count << ", " << m.permissions.size() << ", "
                  << (m.has_default ? "true" : "false") << ", " << pool.list(m.default_set) << "},\n";
    for (const auto& p : m.permissions) {
      permission_rows << "    {" << pool.text(p.identifier) << ", " << pool.list(p.allow) << ", " << pool.list(p.deny)
                      << ", " << pool.list(p.scope_allow) << ", " << pool.list(p.scope_deny) << "},\n";
      ++permission_count;
    }
  }
  std::string origins_list = pool.list(origins);
  std::ostringstream entry_rows;
  for (const auto& e : entries)
    entry_rows << "    {" << pool.text(e.command) << ", " << e.context << ", " << window_arrays[e.capability] << ", "
               << e.scope_id << ", " << (e.denied ? "true" : "false") << "},\n";
  std::ostringstream scope_rows;
  for (const auto& [id, lists] : scopes)
    scope_rows << "    {" << id << ", " << pool.list(lists.first) << ", " << pool.list(lists.second) << "},\n";
  std::ostringstream global_rows;
  for (const auto& [plugin, lists] : globals)
    global_rows << "    {" << pool.text(plugin) << ", " << pool.list(lists.first) << ", " << pool.list(lists.second)
                << "},\n";

  // An array of no rows cannot be declared; such a table gets one unused row
  // and a span of none.
  auto rows = [](const std::ostringstream& text, const char* empty) {
    auto t = text.str();
    return t.empty() ? std::string(empty) : t;
  };
  auto count = [](std::size_t n) { return std::to_string(n); };
  std::ostringstream cpp;
  cpp << "// Generated from config/acl/ by the build. Do not edit.\n"
      << "#include \"framework/acl_table_data.hpp\"\n\nnamespace {\n\n"
      << pool.definitions() << "\nconst acl::data::PermissionRow kPermissions[] = {\n"
      << rows(permission_rows, "    {},\n") << "};\n\nconst acl::data::ManifestRow kManifests[] = {\n"
      << rows(manifest_rows, "    {},\n") << "};\n\nconst acl::data::EntryRow kEntries[] = {\n"
      << rows(entry_rows, "    {},\n") << "};\n\nconst acl::data::ScopeRow kScopes[] = {\n"
      << rows(scope_rows, "    {},\n") << "};\n\nconst acl::data::GlobalRow kGlobals[] = {\n"
      << rows(global_rows, "    {},\n") << "};\n\n"
      << "const acl::data::Tables kTables = {\n"
      << "    kText,\n"
      << "    {kTexts, " << count(pool.text_count()) << "},\n"
      << "    {kListItems, " << count(pool.item_count()) << "},\n"
      << "    {kPermissions, " << count(permission_count) << "},\n"
      << "    {kManifests, " << count(r.manifests().size()) << "},\n"
      << "    " << origins_list << ",\n"
      << "    {kEntries, " << count(entries.size()) << "},\n"
      << "    {kScopes, " << count(scopes.size()) << "},\n"
      << "    {kGlobals, " << count(globals.size()) << "},\n"
      << "};\n\n}  // namespace\n\n"
      << "const acl::data::Tables& acl::data::tables() { return kTables; }\n";
  write_file(out_dir + "/acl_table.cpp", cpp.str());
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc < 4) fail("usage: zo_acl_resolve <out-dir> <flavour.json> <endpoint> --capabilities ... --manifests ...");
    std::string out_dir = argv[1];
    auto flavour = read_json(argv[2]);
    std::string endpoint = argv[3];
    std::string ca_file;
    std::vector<ordered_json> capabilities;
    std::vector<Manifest> manifests;
    std::string mode;
    for (int i = 4; i < argc; ++i) {
      std::string a = argv[i];
      if (a.starts_with("--ca-file=")) {
        ca_file = a.substr(10);
      } else if (a.starts_with("--")) {
        mode = a;
      } else if (mode == "--capabilities") {
        capabilities.push_back(read_json(a));
      } else if (mode == "--manifests") {
        manifests.push_back(load_manifest(read_json(a)));
      } else {
        fail("unexpected argument " + a);
      }
    }
    Resolver resolver(std::move(manifests));
    write_flavour(out_dir, flavour, endpoint, ca_file);
    write_tables(out_dir, resolver, capabilities, flavour);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "zo_acl_resolve: " << e.what() << "\n";
    return 1;
  }
}
