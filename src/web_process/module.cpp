// Loaded by WebKit into the app's web process (the shell points the web context at the folder of
// this module). Two jobs:
// - The page's process frees much of what its start-up took (parsed scripts, replies, layout
//   scratch) in the middle of malloc's heaps, where free() cannot give it back; this gives it back
//   on the web process's main loop (unless the shell says the trim is off).
// - Large raw bodies: the page's main frame gets a function that hands a typed array's bytes to the
//   shell in a sealed memory file (raw_body_port.hpp).
#include <webkit2/webkit-web-extension.h>

#include "framework/heap_trim.hpp"
#include "web_process/raw_body_port.hpp"

namespace {
constexpr unsigned kTrimPeriodSeconds = 5;
}

// The shell's initialisation data: whether to trim (a boolean; none means yes).
extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(WebKitWebExtension* extension,
                                                                               GVariant* user_data) {
  const bool trim =
      !user_data || !g_variant_is_of_type(user_data, G_VARIANT_TYPE_BOOLEAN) || g_variant_get_boolean(user_data);
  if (trim) heap_trim::trim_periodically(kTrimPeriodSeconds);
  raw_body_port::install(extension);
}
