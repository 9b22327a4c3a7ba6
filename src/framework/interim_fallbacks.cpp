// Stand-ins until the embedded asset table and the SQL plug-in are linked in:
// both are weak, so the real definitions replace them.
#include "asset_server.hpp"
#include "plugins/sql_plugin.hpp"

__attribute__((weak)) ServedAsset serve_asset(std::string_view) {
  ServedAsset asset;
  asset.status = 500;
  return asset;
}

namespace {
class MissingSqlPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "sql"; }
  bool invoke(AppHandle&, std::string_view, Invocation&, const CommandScopes&, Responder respond) override {
    respond(std::unexpected(std::string("sql plug-in not built")));
    return true;
  }
};
}  // namespace

__attribute__((weak)) std::unique_ptr<Plugin> make_sql_plugin(std::string, std::vector<Migration>,
                                                               std::vector<std::string>) {
  return std::make_unique<MissingSqlPlugin>();
}
