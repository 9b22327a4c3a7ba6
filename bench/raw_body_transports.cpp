// Candidate transports for a large raw body from the page to the native side, measured side by
// side in one web view (figures in docs/performance.md):
//   handler   a typed array inside a script message (only 64 KiB: it arrives as a plain object
//             with one property per byte, so a large one does not finish)
//   http      a same-origin POST to a loopback libsoup server that keeps the whole body
//   http-chunks  the same, with the body taken chunk by chunk into one buffer sized from
//             Content-Length (no accumulation in libsoup)
//   scheme    a POST to a custom URI scheme, read from WebKit's body stream (the bridge's path)
//   socket    a cross-origin POST to a listening socket of our own on 127.0.0.1 (CORS preflight,
//             the page's origin and a secret of this launch checked), each connection served on a
//             thread of its own that reads the body straight into one buffer sized from
//             Content-Length, hands it to the main loop and answers what the main loop says
//   socket-blob  the same with the bytes wrapped in a Blob inside the timed call (a Blob body
//             to the custom scheme crashed this program in WebKitGTK 2.50, so it is not measured)
//   ENC:MIB:N[:DEC]  chunked script messages carrying strings: the body cut into MIB-MiB chunks,
//             each turned into a string by ENC and sent as one message with reply, N in flight
//             (N = 1: each chunk acknowledged before the next); the native side decodes each
//             string into its place in one buffer. ENC is
//               b64      Uint8Array.prototype.toBase64 where the engine has it, else b64-btoa
//               b64-btoa btoa over String.fromCharCode of 24 KiB slices, joined
//               latin1   String.fromCharCode of 32 KiB slices, joined (one char per byte; the
//                        native side gets UTF-8 and folds U+0080..U+00FF back into single bytes)
//               xud      TextDecoder('x-user-defined') (0x80..0xFF become U+F780..U+F7FF)
//             DEC for base64: glib (g_base64_decode_inplace) or own (a table decoder, default).
//             The first (warm-up) round's bytes are compared with what the page sent.
//   memfd     the shell's web process module (build/web-process/): the page's Uint8Array copied
//             once into a memfd sealed against writes, passed to this program in a user message
//             of the page, checked (seals, size) and copied out here; the answer comes back as the
//             message's reply (the bridge's path above 1 MiB)
// Usage (needs a display):  build/bench/raw_body_transports [MiB] [rounds] [transport,...]
// (no transport list: the request-body transports above, then b64:4:1 and latin1:4:1 beside the scheme)
#include <gio/gunixfdlist.h>
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "framework/sealed_body.hpp"

namespace {

constexpr const char* kPage = R"HTML(<!doctype html><html><body><script>
const port = window.webkit.messageHandlers.bench;
const [mib, rounds, socketPort] = location.hash.slice(1).split(',').map(Number);
const secret = location.hash.slice(1).split(',')[3];
const only = decodeURIComponent(location.hash.slice(1).split(',')[4] || '').split(';').filter(Boolean);
const size = mib * 1024 * 1024;
const body = new Uint8Array(size);
// Every byte value, in an order the native side can regenerate to check the warm-up round.
for (let i = 0; i < size; i++) body[i] = (i * 131 + (i >>> 9)) & 255;
const hasToBase64 = typeof Uint8Array.prototype.toBase64 === 'function';
const btoaSlices = (u8) => {
  const parts = [];
  for (let i = 0; i < u8.length; i += 24576) parts.push(btoa(String.fromCharCode.apply(null, u8.subarray(i, i + 24576))));
  return parts.join('');
};
const latin1 = (u8) => {
  const parts = [];
  for (let i = 0; i < u8.length; i += 32768) parts.push(String.fromCharCode.apply(null, u8.subarray(i, i + 32768)));
  return parts.join('');
};
const xud = new TextDecoder('x-user-defined');
const encoders = {
  'b64': hasToBase64 ? (u8) => u8.toBase64() : btoaSlices,
  'b64-btoa': btoaSlices,
  'latin1': latin1,
  'xud': (u8) => xud.decode(u8),
};
async function chunked(enc, chunkMib, inFlight, dec) {
  const step = chunkMib * 1024 * 1024;
  const encode = encoders[enc];
  let at = 0, got = 0;
  const sendOne = async () => {
    while (at < size) {
      const from = at;
      at += step;
      const data = encode(body.subarray(from, Math.min(from + step, size)));
      const n = Number(await port.postMessage({ chunk: enc, dec, check: checking, at: from, data }));
      got += n;
    }
  };
  await Promise.all(Array.from({ length: inFlight }, sendOne));
  return 'decoded ' + got;
}
const say = (text) => port.postMessage('say:' + text);
let checking = false;
async function time(name, bytes, send) {
  checking = true;
  const answer = await send();
  checking = false;
  const ms = [];
  for (let i = 0; i < rounds; i++) { const t = performance.now(); await send(); ms.push(performance.now() - t); }
  ms.sort((a, b) => a - b);
  const median = ms[ms.length >> 1];
  say(`${name.padEnd(12)} ${answer.padEnd(24)} median ${median.toFixed(0)} ms = ${(bytes / 1e6 / (median / 1000)).toFixed(1)} MB/s`);
}
(async () => {
  say('Uint8Array.prototype.toBase64: ' + (hasToBase64 ? 'yes' : 'no'));
  if (only.length) {
    for (const name of only) {
      if (name === 'memfd') {
        if (typeof window.__zentrova_one_raw !== 'function') { say('memfd: the web process module is not loaded'); continue; }
        await time('memfd', size, () => window.__zentrova_one_raw('bench', JSON.stringify({ check: checking }), body));
      } else if (name === 'scheme') {
        await time('scheme', size, () => fetch('bench://localhost/x', { method: 'POST', body }).then((r) => r.text()));
      } else if (name.startsWith('encode:')) {
        const enc = name.slice(7);
        const step = 4 << 20;
        await time(name, size, async () => { let n = 0; for (let i = 0; i < size; i += step) n += encoders[enc](body.subarray(i, i + step)).length; return 'chars ' + n; });
      } else {
        const [enc, chunkMib, inFlight, dec] = name.split(':');
        await time(name, size, () => chunked(enc, Number(chunkMib), Number(inFlight || 1), dec || 'own'));
      }
    }
    port.postMessage('done');
    return;
  }
  const small = new Uint8Array(64 << 10);
  await time('handler', small.length, () => port.postMessage({ body: small }));
  await time('http', size, () => fetch('/keep', { method: 'POST', body }).then((r) => r.text()));
  await time('http-chunks', size, () => fetch('/chunks', { method: 'POST', body }).then((r) => r.text()));
  await time('scheme', size, () => fetch('bench://localhost/x', { method: 'POST', body }).then((r) => r.text()));
  const own = `http://127.0.0.1:${socketPort}/body`;
  await time('socket', size, () => fetch(own, { method: 'POST', body, headers: { 'x-bridge-secret': secret } }).then((r) => r.text()));
  await time('socket-blob', size, () => fetch(own, { method: 'POST', body: new Blob([body]), headers: { 'x-bridge-secret': secret } }).then((r) => r.text()));
  const refused = await fetch(own, { method: 'POST', body: small, headers: { 'x-bridge-secret': 'wrong' } }).then((r) => r.status);
  say(`socket with a wrong secret: ${refused}`);
  await time('b64:4:1', size, () => chunked('b64', 4, 1, 'own'));
  await time('latin1:4:1', size, () => chunked('latin1', 4, 1, 'own'));
  port.postMessage('done');
})();
</script></body></html>)HTML";

void answer_text(SoupServerMessage* msg, const std::string& text) {
  soup_server_message_set_status(msg, 200, nullptr);
  soup_server_message_set_response(msg, "text/plain", SOUP_MEMORY_COPY, text.data(), text.size());
}

// "/chunks": accumulation off, each chunk appended to a buffer reserved from Content-Length.
void got_chunk(SoupServerMessage* msg, GBytes* chunk, gpointer) {
  auto* into = static_cast<std::vector<char>*>(g_object_get_data(G_OBJECT(msg), "body"));
  gsize n = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(chunk, &n));
  into->insert(into->end(), data, data + n);
}

void early(SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer) {
  soup_message_body_set_accumulate(soup_server_message_get_request_body(msg), FALSE);
  auto* into = new std::vector<char>();
  into->reserve(
      static_cast<std::size_t>(soup_message_headers_get_content_length(soup_server_message_get_request_headers(msg))));
  g_object_set_data_full(G_OBJECT(msg), "body", into, [](gpointer p) { delete static_cast<std::vector<char>*>(p); });
  g_signal_connect(msg, "got-chunk", G_CALLBACK(got_chunk), nullptr);
}

void serve(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer) {
  if (auto* into = static_cast<std::vector<char>*>(g_object_get_data(G_OBJECT(msg), "body")))
    return answer_text(msg, "chunks " + std::to_string(into->size()));
  if (std::strcmp(soup_server_message_get_method(msg), "POST") == 0) {
    g_autoptr(GBytes) whole = soup_message_body_flatten(soup_server_message_get_request_body(msg));
    return answer_text(msg, "kept " + std::to_string(g_bytes_get_size(whole)));
  }
  (void)path;
  soup_server_message_set_status(msg, 200, nullptr);
  soup_server_message_set_response(msg, "text/html", SOUP_MEMORY_STATIC, kPage, std::strlen(kPage));
}

// "socket": our own listener; the page's origin is fixed once the soup server knows its port.
struct OwnListener {
  int fd = -1;
  int port = 0;
  std::string secret;
  std::string origin;
};

std::string header_value(const std::string& head, const std::string& name) {
  for (std::size_t at = head.find("\r\n"); at != std::string::npos; at = head.find("\r\n", at + 2)) {
    const std::size_t colon = head.find(':', at + 2);
    const std::size_t eol = head.find("\r\n", at + 2);
    if (colon == std::string::npos || colon > eol) continue;
    if (g_ascii_strncasecmp(head.c_str() + at + 2, name.c_str(), name.size()) != 0 || colon - at - 2 != name.size())
      continue;
    std::string value = head.substr(colon + 1, eol - colon - 1);
    value.erase(0, value.find_first_not_of(' '));
    return value;
  }
  return {};
}

bool send_all(int fd, const std::string& text) {
  for (std::size_t sent = 0; sent < text.size();) {
    const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

bool reply(int fd, const char* status, const std::string& cors, const std::string& extra, const std::string& body) {
  return send_all(fd, std::string("HTTP/1.1 ") + status + "\r\n" + cors + extra +
                          "Content-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                          body);
}

// The secret compared without stopping at the first difference.
bool same_secret(const std::string& given, const std::string& secret) {
  unsigned char diff = given.size() == secret.size() ? 0 : 1;
  for (std::size_t i = 0; i < secret.size(); ++i) diff |= secret[i] ^ (i < given.size() ? given[i] : 0);
  return diff == 0;
}

struct Hop {
  std::size_t size;
  std::promise<std::string> answer;
};

void serve_connection(int fd, const OwnListener* own) {
  std::vector<char> block(64 << 10);
  std::string pending;
  for (;;) {
    std::size_t end;
    while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
      const ssize_t n = ::recv(fd, block.data(), block.size(), 0);
      if (n <= 0 || pending.size() > (64 << 10)) return (void)::close(fd);
      pending.append(block.data(), static_cast<std::size_t>(n));
    }
    const std::string head = pending.substr(0, end + 4);
    pending.erase(0, end + 4);
    const std::string method = head.substr(0, head.find(' '));
    const std::string origin = header_value(head, "Origin");
    if (origin != own->origin)
      return reply(fd, "403 Forbidden", "", "Connection: close\r\n", "origin"), (void)::close(fd);
    const std::string cors = "Access-Control-Allow-Origin: " + origin + "\r\nVary: Origin\r\n";
    if (method == "OPTIONS") {
      reply(fd, "204 No Content", cors,
            "Access-Control-Allow-Methods: POST\r\nAccess-Control-Allow-Headers: x-bridge-secret, content-type\r\n"
            "Access-Control-Max-Age: 600\r\n",
            "");
      continue;
    }
    if (method != "POST" || !same_secret(header_value(head, "x-bridge-secret"), own->secret))
      return reply(fd, "403 Forbidden", cors, "Connection: close\r\n", "secret"), (void)::close(fd);
    const std::size_t length = std::strtoull(header_value(head, "Content-Length").c_str(), nullptr, 10);
    std::vector<char> body(length);
    std::size_t have = std::min(pending.size(), length);
    std::memcpy(body.data(), pending.data(), have);
    pending.erase(0, have);
    while (have < length) {
      const ssize_t n = ::recv(fd, body.data() + have, length - have, 0);
      if (n <= 0) return (void)::close(fd);
      have += static_cast<std::size_t>(n);
    }
    // The command itself runs on the main loop, as the bridge's commands do.
    Hop hop{body.size(), {}};
    g_main_context_invoke(
        nullptr,
        [](gpointer data) -> gboolean {
          auto* h = static_cast<Hop*>(data);
          h->answer.set_value("socket " + std::to_string(h->size));
          return G_SOURCE_REMOVE;
        },
        &hop);
    if (!reply(fd, "200 OK", cors, "", hop.answer.get_future().get())) return (void)::close(fd);
  }
}

bool listen_own(OwnListener& own) {
  own.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (own.fd < 0 || ::bind(own.fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(own.fd, 8) != 0 ||
      ::getsockname(own.fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    return false;
  own.port = ntohs(address.sin_port);
  g_autofree char* secret = g_uuid_string_random();
  own.secret = secret;
  std::thread([&own] {
    for (int fd; (fd = ::accept4(own.fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
      std::thread(serve_connection, fd, &own).detach();
  }).detach();
  return true;
}

void scheme(WebKitURISchemeRequest* request, gpointer) {
  std::size_t total = 0;
  if (GInputStream* in = webkit_uri_scheme_request_get_http_body(request)) {
    std::vector<char> buffer(4 << 20);
    for (gssize n; (n = g_input_stream_read(in, buffer.data(), buffer.size(), nullptr, nullptr)) > 0;) total += n;
    g_object_unref(in);
  }
  std::string text = "read " + std::to_string(total);
  g_autoptr(GBytes) bytes = g_bytes_new(text.data(), text.size());
  g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(bytes);
  g_autoptr(WebKitURISchemeResponse) response = webkit_uri_scheme_response_new(stream, text.size());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
}

std::string uri_escaped(const std::string& text) {
  g_autofree char* escaped = g_uri_escape_string(text.c_str(), nullptr, FALSE);
  return escaped;
}

// The receiving side of the chunked string transports: each chunk decoded into its place.
struct Sink {
  std::vector<std::uint8_t> bytes;
};
Sink sink;
gint64 native_us = 0;  // time in the chunk handler since the last line printed

constexpr std::array<std::uint32_t, 256> base64_table(int shift) {
  std::array<std::uint32_t, 256> t{};
  for (auto& v : t) v = 0xFFFFFFFF;
  constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::uint32_t i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = i << shift;
  return t;
}
constexpr auto kB0 = base64_table(18), kB1 = base64_table(12), kB2 = base64_table(6), kB3 = base64_table(0);

// Four characters to three bytes per step; a character outside the alphabet (the high bit of
// the table entry) fails the whole text. Returns the byte count, or -1.
long decode_base64(const char* in, std::size_t n, std::uint8_t* out) {
  if (n % 4 != 0) return -1;
  std::size_t pad = n >= 1 && in[n - 1] == '=' ? (n >= 2 && in[n - 2] == '=' ? 2 : 1) : 0;
  std::size_t full = n / 4 - (pad ? 1 : 0);
  const auto* s = reinterpret_cast<const unsigned char*>(in);
  std::uint32_t bad = 0;
  std::uint8_t* o = out;
  for (std::size_t q = 0; q < full; ++q, s += 4, o += 3) {
    const std::uint32_t v = kB0[s[0]] | kB1[s[1]] | kB2[s[2]] | kB3[s[3]];
    bad |= v;
    o[0] = static_cast<std::uint8_t>(v >> 16), o[1] = static_cast<std::uint8_t>(v >> 8),
    o[2] = static_cast<std::uint8_t>(v);
  }
  if ((bad & 0xFF000000u) != 0) return -1;
  if (pad) {
    const std::uint32_t v = kB0[s[0]] | kB1[s[1]] | (pad == 1 ? kB2[s[2]] : 0);
    if ((v & 0xFF000000u) != 0) return -1;
    *o++ = static_cast<std::uint8_t>(v >> 16);
    if (pad == 1) *o++ = static_cast<std::uint8_t>(v >> 8);
  }
  return o - out;
}

// UTF-8 of code points below U+0100 (latin1) or of x-user-defined's U+F780..U+F7FF back to bytes.
long decode_narrow(const char* in, std::size_t n, std::uint8_t* out, bool user_defined) {
  const auto* s = reinterpret_cast<const unsigned char*>(in);
  const auto* end = s + n;
  std::uint8_t* o = out;
  while (s < end) {
    // Eight ASCII bytes at a time.
    if (end - s >= 8) {
      std::uint64_t w;
      std::memcpy(&w, s, 8);
      if ((w & 0x8080808080808080ull) == 0) {
        std::memcpy(o, s, 8), s += 8, o += 8;
        continue;
      }
    }
    const unsigned char c = *s;
    if (c < 0x80) {
      *o++ = c, ++s;
    } else if (!user_defined && (c == 0xC2 || c == 0xC3) && end - s >= 2) {
      *o++ = static_cast<std::uint8_t>(((c & 0x1F) << 6) | (s[1] & 0x3F)), s += 2;
    } else if (user_defined && c == 0xEF && end - s >= 3 && (s[1] == 0x9E || s[1] == 0x9F)) {
      // U+F780 + b - 0x80 is EF 9E 80 .. EF 9F BF
      *o++ = static_cast<std::uint8_t>(0x80 + (((s[1] & 0x01) << 6) | (s[2] & 0x3F))), s += 3;
    } else {
      return -1;
    }
  }
  return o - out;
}

std::string take_chunk(JSCValue* value) {
  g_autoptr(JSCValue) enc_value = jsc_value_object_get_property(value, "chunk");
  g_autoptr(JSCValue) dec_value = jsc_value_object_get_property(value, "dec");
  g_autoptr(JSCValue) at_value = jsc_value_object_get_property(value, "at");
  g_autoptr(JSCValue) data = jsc_value_object_get_property(value, "data");
  g_autofree char* enc = jsc_value_to_string(enc_value);
  g_autofree char* dec = jsc_value_to_string(dec_value);
  const auto at = static_cast<std::size_t>(jsc_value_to_double(at_value));
  gsize n = 0;
  g_autoptr(GBytes) text_bytes = jsc_value_to_string_as_bytes(data);
  const auto* text = static_cast<const char*>(g_bytes_get_data(text_bytes, &n));
  long got = -1;
  if (std::strncmp(enc, "b64", 3) == 0) {
    if (at + n / 4 * 3 > sink.bytes.size() + 2) return "-1";
    if (std::strcmp(dec, "glib") == 0) {
      // glib decodes in place: the text is copied once more, as a caller of it would have to.
      g_autofree char* copy = static_cast<char*>(g_memdup2(text, n + 1));
      gsize out = 0;
      g_base64_decode_inplace(copy, &out);
      std::memcpy(sink.bytes.data() + at, copy, std::min(out, sink.bytes.size() - at));
      got = static_cast<long>(out);
    } else {
      std::vector<std::uint8_t>& b = sink.bytes;
      if (at + n / 4 * 3 <= b.size())
        got = decode_base64(text, n, b.data() + at);
      else {
        std::vector<std::uint8_t> tail(n / 4 * 3);
        got = decode_base64(text, n, tail.data());
        if (got >= 0) std::memcpy(b.data() + at, tail.data(), std::min<std::size_t>(got, b.size() - at));
      }
    }
  } else {
    const bool user_defined = std::strcmp(enc, "xud") == 0;
    std::vector<std::uint8_t>& b = sink.bytes;
    if (at + std::min<std::size_t>(n, 16u << 20) > b.size() + (16u << 20)) return "-1";
    std::vector<std::uint8_t> out(n);
    got = decode_narrow(text, n, out.data(), user_defined);
    if (got >= 0) std::memcpy(b.data() + at, out.data(), std::min<std::size_t>(got, b.size() - at));
  }
  // The first transfer of each kind is compared byte for byte with the page's pattern.
  g_autoptr(JSCValue) check = jsc_value_object_get_property(value, "check");
  if (got > 0 && jsc_value_to_boolean(check)) {
    for (std::size_t i = at; i < at + static_cast<std::size_t>(got) && i < sink.bytes.size(); ++i)
      if (sink.bytes[i] != static_cast<std::uint8_t>((i * 131 + (i >> 9)) & 255)) {
        std::fprintf(stderr, "%s chunk at %zu: byte %zu differs\n", enc, at, i);
        return "-1";
      }
  }
  return std::to_string(got);
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) {
  std::string answer = "?";
  if (jsc_value_is_string(value)) {
    g_autofree char* text = jsc_value_to_string(value);
    if (std::strcmp(text, "done") == 0) gtk_main_quit();
    if (std::strncmp(text, "say:", 4) == 0)
      std::printf("%s (native side: %.0f ms)\n", text + 4, native_us / 1000.0), std::fflush(stdout), native_us = 0;
  } else if (jsc_value_object_has_property(value, "chunk")) {
    const gint64 start = g_get_monotonic_time();
    answer = take_chunk(value);
    native_us += g_get_monotonic_time() - start;
  } else {
    g_autoptr(JSCValue) body = jsc_value_object_get_property(value, "body");
    gsize size = 0;
    if (jsc_value_is_typed_array(body))
      jsc_value_typed_array_get_data(body, &size), answer = "typed array " + std::to_string(size);
    else if (jsc_value_is_array_buffer(body))
      jsc_value_array_buffer_get_data(body, &size), answer = "array buffer " + std::to_string(size);
    else
      answer = "plain object";
  }
  g_autoptr(JSCValue) result = jsc_value_new_string(jsc_value_get_context(value), answer.c_str());
  webkit_script_message_reply_return_value(reply, result);
  return TRUE;
}

// "memfd": the module's user message, taken as the shell takes it.
gboolean on_user_message(WebKitWebView*, WebKitUserMessage* message, gpointer) {
  if (kSealedBodyMessage != webkit_user_message_get_name(message)) return FALSE;
  const gint64 start = g_get_monotonic_time();
  GUnixFDList* fds = webkit_user_message_get_fd_list(message);
  const int fd = fds && g_unix_fd_list_get_length(fds) == 1 ? g_unix_fd_list_get(fds, 0, nullptr) : -1;
  const char *command = nullptr, *headers = nullptr, *url = nullptr;
  guint64 size = 0;
  g_variant_get(webkit_user_message_get_parameters(message), "(&s&s&st)", &command, &headers, &url, &size);
  auto body = take_sealed_body(fd, size, std::size_t{1} << 30);
  std::string answer = body ? "memfd " + std::to_string(body->size()) : body.error();
  if (body && std::strstr(headers, "true"))
    for (std::size_t i = 0; i < body->size(); ++i)
      if ((*body)[i] != static_cast<std::uint8_t>((i * 131 + (i >> 9)) & 255)) {
        answer = "byte " + std::to_string(i) + " differs";
        break;
      }
  native_us += g_get_monotonic_time() - start;
  const std::string json = "\"" + answer + "\"";
  webkit_user_message_send_reply(
      message, webkit_user_message_new(kSealedBodyMessage.data(), g_variant_new("(bs)", TRUE, json.c_str())));
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  const int mib = argc > 1 ? std::atoi(argv[1]) : 100;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  std::string only = argc > 3 ? argv[3] : "";
  std::replace(only.begin(), only.end(), ',', ';');
  sink.bytes.resize(static_cast<std::size_t>(mib) << 20);
  SoupServer* server = soup_server_new(nullptr, nullptr);
  soup_server_add_handler(server, nullptr, serve, nullptr, nullptr);
  soup_server_add_early_handler(server, "/chunks", early, nullptr, nullptr);
  soup_server_add_handler(server, "/chunks", serve, nullptr, nullptr);
  if (!soup_server_listen_local(server, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, nullptr)) return 1;
  static OwnListener own;
  if (!listen_own(own)) return 1;
  GSList* uris = soup_server_get_uris(server);
  own.origin = "http://localhost:" + std::to_string(g_uri_get_port(static_cast<GUri*>(uris->data)));
  const std::string url = own.origin + "/#" + std::to_string(mib) + "," + std::to_string(rounds) + "," +
                          std::to_string(own.port) + "," + own.secret + "," + uri_escaped(only);
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));

  WebKitWebContext* context = webkit_web_context_get_default();
  {
    // The shell's web process module, beside this program's folder (build/web-process/).
    g_autofree char* exe = g_file_read_link("/proc/self/exe", nullptr);
    g_autofree char* dir = exe ? g_path_get_dirname(exe) : g_strdup(".");
    g_autofree char* modules = g_build_filename(dir, "..", "web-process", nullptr);
    webkit_web_context_set_web_extensions_directory(context, modules);
  }
  webkit_web_context_register_uri_scheme(context, "bench", scheme, nullptr, nullptr);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(webkit_web_context_get_security_manager(context),
                                                              "bench");
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect(content, "script-message-with-reply-received::bench", G_CALLBACK(on_message), nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "bench", nullptr);
  auto* view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
  g_signal_connect(view, "user-message-received", G_CALLBACK(on_user_message), nullptr);
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show_all(window);
  std::printf("%d MiB, median of %d after one warm-up (the handler: 64 KiB)\n", mib, rounds);
  webkit_web_view_load_uri(view, url.c_str());
  gtk_main();
  return 0;
}
