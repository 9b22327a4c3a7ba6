#pragma once
// The page side of the bridge, injected into the top frame at document start:
//   window.__ZENTROVA_ONE__.invoke(command, args?, options?) -> Promise
//     JSON arguments go through the script message handler; a Uint8Array or
//     ArrayBuffer goes as a raw POST body to ipc://localhost/<command> with
//     options.headers. A refusal rejects with the plain error text.
//   window.__ZENTROVA_ONE__.listen(event, handler) -> Promise<unlisten>
//     handler receives {event, payload}.
#include <string_view>

inline constexpr std::string_view kBridgeHandlerName = "__zentrova_one_ipc";
inline constexpr std::string_view kIpcScheme = "ipc";

// Delivers one event to the page; called with the arguments {event, payload}
// (payload as JSON text) so that no data is ever spliced into script text.
inline constexpr std::string_view kDeliverEventFunction =
    "const bridge = window.__ZENTROVA_ONE__; if (bridge) bridge.__deliver(event, payload);";

inline constexpr std::string_view kBridgeScript = R"JS((() => {
  if (window.__ZENTROVA_ONE__) return;
  const port = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.__zentrova_one_ipc;
  const listeners = new Map();
  let nextId = 1;
  const plainError = (e) => (e instanceof Error ? e.message : e);
  const isRaw = (v) => v instanceof ArrayBuffer || ArrayBuffer.isView(v);
  const headerObject = (h) => Object.fromEntries(new Headers(h || {}));

  async function viaScheme(command, body, headers) {
    const res = await fetch('ipc://localhost/' + encodeURIComponent(command), {
      method: 'POST',
      body,
      headers: Object.assign({ 'content-type': 'application/octet-stream' }, headers),
    });
    const text = await res.text();
    const value = text === '' ? null : JSON.parse(text);
    if (!res.ok) throw value;
    return value;
  }

  function invoke(command, args, options) {
    // Most calls carry no headers: no Headers object is made for them.
    const headers = options && options.headers ? headerObject(options.headers) : {};
    if (isRaw(args)) return viaScheme(command, args, headers);
    if (!port) return Promise.reject('The desktop bridge is not available');
    const message = JSON.stringify({ cmd: command, args: args === undefined ? {} : args, headers });
    return port.postMessage(message).then((text) => JSON.parse(text), (e) => { throw plainError(e); });
  }

  function listen(event, handler) {
    const id = nextId++;
    if (!listeners.has(event)) listeners.set(event, new Map());
    listeners.get(event).set(id, handler);
    return Promise.resolve(() => {
      const forEvent = listeners.get(event);
      if (forEvent) forEvent.delete(id);
    });
  }

  function deliver(event, payloadText) {
    const forEvent = listeners.get(event);
    if (!forEvent || forEvent.size === 0) return;
    const payload = JSON.parse(payloadText);
    for (const handler of [...forEvent.values()]) {
      try { handler({ event, payload }); } catch (e) { console.error(e); }
    }
  }

  Object.defineProperty(window, '__ZENTROVA_ONE__', {
    value: Object.freeze({ invoke, listen, __deliver: deliver }),
    writable: false,
    configurable: false,
  });
})();
)JS";
