// Figures for the desktop file commands, run on their bodies with scripted dialogs:
//   BM_DownloadFile  1 GiB from a loopback server: throughput and the growth of
//                    resident memory during the download (rss_growth_MiB).
//   BM_SaveBlob      100 MB raw body to disk, flushed and renamed into place.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "../tests/desktop/fake_app_handle.hpp"
#include "../tests/desktop/test_http_server.hpp"
#include "desktop/desktop_commands.hpp"

namespace {

namespace fs = std::filesystem;

// A whole number of the server's 256 KiB blocks (4096), so the bytes sent match the announced
// length exactly.
constexpr std::size_t kDownloadBytes = std::size_t(1) << 30;
constexpr std::size_t kBlobBytes = 100'000'000;

// The process id keeps simultaneous runs apart. An existing directory is accepted, and each
// benchmark removes the directory when it ends.
fs::path scratch_dir() {
  auto dir = fs::temp_directory_path() / ("zo-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

// Kibibytes from a line of /proc/self/status ("VmRSS:", "VmHWM:").
long status_kib(std::string_view key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.starts_with(key)) return std::stol(line.substr(key.size()));
  return 0;
}

// On Linux, writing 5 here resets VmHWM to the current resident size. Without it, a higher peak
// from earlier in the process would hide the download's own. The temporary stream is flushed and
// closed before the function returns.
void reset_peak_rss() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_DownloadFile(benchmark::State& state) {
  TestHttpServer server;
  server.route("/big", [](int fd) {
    static const std::string block(256 * 1024, 'z');
    TestHttpServer::send_all(fd, TestHttpServer::head("200 OK", kDownloadBytes));
    // Stops as soon as a send fails, for instance when the client has closed the connection.
    for (std::size_t sent = 0; sent < kDownloadBytes; sent += block.size())
      if (!TestHttpServer::send_all(fd, block)) return;
  });
  auto dir = scratch_dir();
  auto target = (dir / "big.bin").string();
  double growth_mib = 0;
  for (auto _ : state) {
    FakeAppHandle app;
    use_services(app, std::make_shared<MemorySecretStore>(),
                 std::make_shared<ScriptedFileDialogs>(std::vector{target}));
    Invocation call;
    call.command = "download_file";
    call.payload = Json{{"url", server.url("/big")}, {"fileName", "big.bin"}};
    // The peak is reset before the starting size is read, so VmHWM minus before is the growth
    // during this download.
    reset_peak_rss();
    long before = status_kib("VmRSS:");
    std::promise<CommandResult> answer;
    // The command runs on a thread of its own and answers through the promise. Join comes first,
    // but the result is kept in the promise's shared state, so the later get still receives it.
    std::thread worker([&] {
      desktop::download_file(app, std::move(call), Responder([&](CommandResult r) { answer.set_value(std::move(r)); }));
    });
    worker.join();
    auto got = answer.get_future().get();
    // Keeps the largest growth of the iterations. The server's handler runs in this process too,
    // so its 256 KiB block can be part of the figure.
    growth_mib = std::max(growth_mib, (status_kib("VmHWM:") - before) / 1024.0);
    if (!got) state.SkipWithError(got.error().c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDownloadBytes));
  state.counters["rss_growth_MiB"] = growth_mib;
  fs::remove_all(dir);
}
// Real time is used because the work happens on other threads, which the benchmark thread's CPU
// time would miss.
BENCHMARK(BM_DownloadFile)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveBlob(benchmark::State& state) {
  auto dir = scratch_dir();
  auto target = (dir / "blob.bin").string();
  FakeAppHandle app;
  use_services(app, std::make_shared<MemorySecretStore>(), std::make_shared<ScriptedFileDialogs>(std::vector{target}));
  Invocation call;
  call.command = "save_blob";
  // Filled once outside the timed loop. The call is passed without a move, so the same 100 MB body
  // serves each iteration.
  call.payload = Bytes(kBlobBytes, 0x5a);
  call.headers["x-file-name"] = "blob.bin";
  for (auto _ : state) {
    auto got = desktop::save_blob(app, call);
    if (!got) state.SkipWithError(got.error().c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBlobBytes));
  fs::remove_all(dir);
}
BENCHMARK(BM_SaveBlob)->Iterations(3)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
