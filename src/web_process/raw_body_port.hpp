#pragma once
// The page's side of a large raw body, in the web process: window.__zentrova_one_raw(command,
// headersJson, bytes) in the main frame copies the Uint8Array's bytes once into a sealed memfd
// (framework/sealed_body.hpp), sends it to the shell as a user message of the page, and returns a
// promise of the command's answer (its JSON text), or rejected with the shell's plain error text.
#include <webkit2/webkit-web-extension.h>

namespace raw_body_port {

// Adds the function to every new main-frame window of the default script world.
void install(WebKitWebExtension* extension);

}  // namespace raw_body_port
