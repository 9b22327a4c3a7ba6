#pragma once
// A large raw body handed from the page's process to the shell as a sealed memory file: the web
// process module copies the page's bytes into a memfd once, seals it against any later write,
// growth or shrinking, and passes the descriptor in a user message; the shell checks the seals and
// the size and copies the bytes out. No text encoding on either side. Knows nothing of WebKit.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

// As in invocation.hpp, which the web process module does not include.
using Bytes = std::vector<std::uint8_t>;

// The user message between the web process module and the shell. Its parameters are
// (command, headers as a JSON object, the page's URL, byte count) with the memfd as the only
// descriptor; the reply's are (true, the command's answer as JSON) or (false, an error text).
inline constexpr std::string_view kSealedBodyMessage = "zentrova-one.raw-body";
inline constexpr std::string_view kSealedBodyParameters = "(ssst)";
inline constexpr std::string_view kSealedBodyReply = "(bs)";
// The function the module gives the page's main frame: (command, headersJson, Uint8Array) ->
// Promise of the answer's JSON text. The bridge script takes it away from the page's window.
inline constexpr std::string_view kSealedBodyFunction = "__zentrova_one_raw";

// The seals a body must carry before the shell reads it: nobody writes to it, grows or shrinks it.
int sealed_body_seals();

// A memfd holding a copy of `size` bytes at `data`, sealed. The caller owns the descriptor.
std::expected<int, std::string> make_sealed_body(const void* data, std::size_t size);

// Takes the body out of `fd`, which must be a memfd sealed as above and exactly `size` bytes long
// (at most `most`). Always closes `fd` (-1: none was sent); on any error nothing is kept.
std::expected<Bytes, std::string> take_sealed_body(int fd, std::size_t size, std::size_t most);
