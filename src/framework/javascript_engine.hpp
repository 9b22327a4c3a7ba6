#pragma once
// What the shell asks of JavaScriptCore in its web process. The web process inherits the shell's
// environment and the engine reads its `JSC_` settings from there once, when it starts; so they
// are set before the first page is loaded.
#include <string_view>

namespace javascript_engine {

struct Setting {
  std::string_view name;
  std::string_view value;
};

// The optimising compiler takes a function after ten times the usual warm-up (1000 by default).
// Start-up warms many functions briefly; left in the baseline tier, their code and the optimiser's
// records of them take 4–5 MiB less in the idle web process, while loops and functions that stay
// hot are optimised all the same (a script-heavy step ran no slower).
inline constexpr Setting kDefaults[] = {
    {"JSC_thresholdForOptimizeAfterWarmUp", "10000"},
    {"JSC_thresholdForOptimizeAfterLongWarmUp", "10000"},
};

// Sets each default that the environment does not set already: a value given at launch wins
// (`JSC_thresholdForOptimizeAfterWarmUp=1000` restores the engine's own, to compare).
void apply_defaults();

}  // namespace javascript_engine
