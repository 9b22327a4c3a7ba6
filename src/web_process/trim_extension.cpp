// Loaded by WebKit into the app's web process (the shell points the web context at the folder of
// this module). The page's process frees much of what its start-up took (parsed scripts, replies,
// layout scratch) in the middle of malloc's heaps, where free() cannot give it back; this gives it
// back on the web process's main loop.
#include <webkit2/webkit-web-extension.h>

#include "framework/heap_trim.hpp"

namespace {
constexpr unsigned kTrimPeriodSeconds = 5;
}

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension*) {
  heap_trim::trim_periodically(kTrimPeriodSeconds);
}
