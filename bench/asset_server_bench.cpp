// The local asset server's work per request: the HTML page with its policy and
// fresh nonces, and the largest script of the build (decompression dominates).
#include <benchmark/benchmark.h>
#include <brotli/decode.h>

#include <vector>

#include "framework/asset_server.hpp"
#include "framework/asset_table.hpp"

namespace {

const AssetRow* largest_script() {
  const AssetRow* best = nullptr;
  for (const auto& row : embedded_assets().rows)
    if (row.path.ends_with(".js") && (!best || row.size > best->size)) best = &row;
  return best;
}

void BM_ServeIndexWithPolicy(benchmark::State& state) {
  for (auto _ : state) {
    auto served = serve_asset("/");
    benchmark::DoNotOptimize(served);
  }
}
BENCHMARK(BM_ServeIndexWithPolicy);

void BM_ServeLargestScript(benchmark::State& state) {
  const AssetRow* row = largest_script();
  if (!row) {
    state.SkipWithError("this build embeds no script");
    return;
  }
  std::string target(row->path);
  for (auto _ : state) {
    auto served = serve_asset(target);
    benchmark::DoNotOptimize(served);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(row->size));
  state.SetLabel(target);
}
BENCHMARK(BM_ServeLargestScript);

// Baseline beside the script: Brotli alone into a ready buffer, no lookup or copy.
void BM_BaselineBrotliOnly(benchmark::State& state) {
  const AssetRow* row = largest_script();
  if (!row) {
    state.SkipWithError("this build embeds no script");
    return;
  }
  auto in = embedded_assets().compressed(*row);
  std::vector<std::uint8_t> out(row->size);
  for (auto _ : state) {
    std::size_t n = out.size();
    benchmark::DoNotOptimize(BrotliDecoderDecompress(in.size(), in.data(), &n, out.data()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(row->size));
}
BENCHMARK(BM_BaselineBrotliOnly);

// The fallback path: an unknown route walks four lookups before the page.
void BM_ServeUnknownRoute(benchmark::State& state) {
  for (auto _ : state) {
    auto served = serve_asset("/channels/c1/threads/t1?from=link");
    benchmark::DoNotOptimize(served);
  }
}
BENCHMARK(BM_ServeUnknownRoute);

}  // namespace
