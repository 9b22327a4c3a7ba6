#pragma once
// Large raw bodies from the page, sent as base64 chunks over the script message handler (several
// times faster than a request body to the ipc: scheme in WebKitGTK, see docs/performance.md).
// One transfer belongs to one command call of one window's page: it is opened with the call and
// its byte count, takes its chunks strictly in order, and gives the call back, its body complete,
// with the last one. A transfer that goes wrong is dropped at once; one the page leaves is dropped
// after a while without chunks or when its page goes. Knows nothing of GTK or WebKit.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "invocation.hpp"

struct RawTransferLimits {
  // One body at most, and all open transfers of a window together: a page cannot make the shell
  // hold more than this for it. A gibibyte is what the ipc: scheme reserves for a body at most.
  std::size_t max_open_bytes = std::size_t{1} << 30;
  // A transfer that gets no chunk for this long was left by its page.
  std::chrono::steady_clock::duration idle = std::chrono::seconds(30);
};

// Decodes standard base64 (with its padding) into `out`, which has room for n / 4 * 3 bytes.
// Returns the byte count, or nothing for a text that is not base64. GLib's decoder skips
// characters outside the alphabet without a word, so a damaged chunk would pass as other bytes;
// this one refuses it, and writes straight into the body with no copy of the text.
std::optional<std::size_t> decode_base64(std::string_view text, std::uint8_t* out);

class RawTransfers {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RawTransfers(RawTransferLimits limits = {}) : limits_(limits) {}

  // Opens a transfer of `size` bytes for `call` (its window and page already set by the bridge).
  std::expected<std::uint64_t, std::string> begin(Invocation call, std::size_t size, Clock::time_point now);

  // One chunk, base64, starting at byte `at` of the body. When it was the last, the call comes back
  // with its body; until then nothing. An error drops the transfer.
  std::expected<std::optional<Invocation>, std::string> add(std::uint64_t id, std::string_view page_url, std::size_t at,
                                                            std::string_view base64, Clock::time_point now);

  // Drops every transfer (the window's page went away) or the ones idle since before `now` - idle.
  void clear() { open_.clear(); }
  std::size_t drop_idle(Clock::time_point now);

  std::size_t open_count() const { return open_.size(); }
  std::size_t open_bytes() const;

 private:
  struct Transfer {
    Invocation call;
    std::size_t size = 0;
    std::size_t received = 0;
    Clock::time_point last;
  };
  RawTransferLimits limits_;
  std::uint64_t next_id_ = 1;
  std::map<std::uint64_t, Transfer> open_;
};
