// Figures for the permission check every bridge call passes (check_command):
//   BM_AclFirstCall      the first check of the process, which builds the index
//                        over the compiled tables (one run, reported as first_call_us)
//   BM_AclCheck/<case>   one check after that: an application command, a plug-in
//                        command with command and global scopes, a refused name,
//                        and a page in a window without grants
#include <benchmark/benchmark.h>

#include <chrono>

#include "framework/acl.hpp"

namespace {

constexpr std::string_view kPage = "http://localhost:43123/";

void BM_AclFirstCall(benchmark::State& state) {
  static const double first_us = [] {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(check_command("get_app_info", "main", kPage));
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  }();
  for (auto _ : state) benchmark::DoNotOptimize(first_us);
  state.counters["first_call_us"] = first_us;
}
BENCHMARK(BM_AclFirstCall)->Iterations(1);

struct Case {
  const char* name;
  std::string_view command, window;
};
constexpr Case kCases[] = {
    {"app_command", "get_secure_token", "main"},
    {"plugin_scoped", "plugin:opener|open_url", "main"},
    {"refused_name", "plugin:deep-link|get_current", "main"},
    {"other_window", "get_secure_token", "second"},
};

void BM_AclCheck(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  state.SetLabel(c.name);
  for (auto _ : state) benchmark::DoNotOptimize(check_command(c.command, c.window, kPage));
}
BENCHMARK(BM_AclCheck)->DenseRange(0, 3);

}  // namespace
