#pragma once
// The raw-body half of the bridge: POST ipc://localhost/<command> with any
// body and headers. A body sent as "application/json" is read as JSON
// arguments, anything else is handed over as raw bytes. Answers 200 with the
// JSON value or 400 with the error as a JSON string; CORS admits the page's
// own origin.
#include <webkit2/webkit2.h>

class Application;

void register_ipc_scheme(WebKitWebContext* context, Application& app);
