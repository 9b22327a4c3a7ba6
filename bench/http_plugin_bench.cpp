// The native side of the HTTP plug-in: a 5 MB body from a loopback server
// through fetch / fetch_send / fetch_read_body, against the same request read
// whole by libsoup directly. The page-side comparison (plug-in through the
// bridge vs the page's own fetch) needs the running shell: see
// http_body_vs_page_fetch.sh.
#include <benchmark/benchmark.h>

#include <future>

#include "../tests/support/local_http_server.hpp"
#include "../tests/support/plugin_test_app.hpp"
#include "framework/acl.hpp"
#include "framework/plugins/http_plugin.hpp"

namespace {

const std::string& body() {
  static const std::string b(5 * 1024 * 1024, 'z');
  return b;
}

LocalHttpServer& server() {
  static LocalHttpServer s({{"/body", [](SoupServerMessage* m) { LocalHttpServer::reply(m, 200, body()); }}});
  return s;
}

void BM_HttpPluginBody5MB(benchmark::State& state) {
  PluginTestApp app;
  auto plugin = make_http_plugin();
  CommandScopes scopes{{Json{{"url", "http://127.0.0.1:*/*"}}}, {}};
  for (auto _ : state) {
    auto rid = call_plugin(*plugin, app, "fetch", Json{{"clientConfig", {{"url", server().url("/body")}}}}, scopes);
    call_plugin(*plugin, app, "fetch_send", Json{{"rid", *rid}}, scopes);
    std::size_t total = 0;
    for (;;) {
      auto piece = call_plugin(*plugin, app, "fetch_read_body", Json{{"rid", *rid}}, scopes);
      if (!piece || piece->get_binary().empty()) break;
      total += piece->get_binary().size();
    }
    if (total != body().size()) state.SkipWithError("short body");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body().size()));
}
BENCHMARK(BM_HttpPluginBody5MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SoupDirectBody5MB(benchmark::State& state) {
  SoupWorker worker;
  for (auto _ : state) {
    std::promise<gsize> done;
    worker.post([&] {
      GPtr<SoupMessage> msg(soup_message_new("GET", server().url("/body").c_str()));
      GBytes* bytes = soup_session_send_and_read(worker.session(), msg.get(), nullptr, nullptr);
      done.set_value(bytes ? g_bytes_get_size(bytes) : 0);
      if (bytes) g_bytes_unref(bytes);
    });
    if (done.get_future().get() != body().size()) state.SkipWithError("short body");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body().size()));
}
BENCHMARK(BM_SoupDirectBody5MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckCommand(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(check_command("plugin:http|fetch", "main", "http://localhost:41234/"));
}
BENCHMARK(BM_CheckCommand);

}  // namespace
