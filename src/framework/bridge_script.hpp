#pragma once
// The page side of the bridge, injected into the top frame at document start:
//   window.__ZENTROVA_ONE__.invoke(command, args?, options?) -> Promise
//     JSON arguments go through the script message handler; a Uint8Array or
//     ArrayBuffer goes as a raw POST body to ipc://localhost/<command> with
//     options.headers, or, above 1 MiB, to the web process module's function,
//     which hands the bytes to the shell in a sealed memory file (one copy,
//     no text); without the module, in base64 chunks through the message
//     handler (a call opening the body, then its chunks in order, a few in
//     flight; the last chunk's answer is the command's). A refusal rejects
//     with the plain error text.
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
  // Larger bodies move several times faster as base64 text in script messages than as a
  // request body, which WebKit hands over slowly.
  const kChunkedAbove = 1 << 20;
  const kChunk = 1 << 20;
  const kInFlight = 8;
  const toBase64 = typeof Uint8Array.prototype.toBase64 === 'function'
    ? (bytes) => bytes.toBase64()
    : (bytes) => {
      const parts = [];
      for (let i = 0; i < bytes.length; i += 24576)
        parts.push(btoa(String.fromCharCode.apply(null, bytes.subarray(i, i + 24576))));
      return parts.join('');
    };
  // The web process module's function for large bodies, taken off the window before the page runs.
  const sealedPort = typeof window.__zentrova_one_raw === 'function' ? window.__zentrova_one_raw : null;
  delete window.__zentrova_one_raw;
  const bytesOf = (v) => (v instanceof ArrayBuffer ? new Uint8Array(v) : new Uint8Array(v.buffer, v.byteOffset, v.byteLength));

  async function viaChunks(command, bytes, headers) {
    const transfer = JSON.parse(await port.postMessage(JSON.stringify({ cmd: command, headers, rawSize: bytes.length })));
    let next = 0;
    let result = null;
    // Chunks are cut and posted in order (messages keep their order); each sender waits for its
    // chunk's answer before the next, so at most kInFlight are on their way.
    const sender = async () => {
      while (next < bytes.length) {
        const at = next;
        next = Math.min(at + kChunk, bytes.length);
        const last = next === bytes.length;
        const answer = await port.postMessage({ transfer, at, data: toBase64(bytes.subarray(at, next)) });
        if (last) result = JSON.parse(answer);
      }
    };
    await Promise.all(Array.from({ length: kInFlight }, sender));
    return result;
  }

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
    if (isRaw(args) && (!port || args.byteLength <= kChunkedAbove)) return viaScheme(command, args, headers);
    if (!port) return Promise.reject('The desktop bridge is not available');
    if (isRaw(args) && sealedPort)
      return sealedPort(command, JSON.stringify(headers), bytesOf(args)).then((text) => JSON.parse(text), (e) => { throw plainError(e); });
    if (isRaw(args)) return viaChunks(command, bytesOf(args), headers).catch((e) => { throw plainError(e); });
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
