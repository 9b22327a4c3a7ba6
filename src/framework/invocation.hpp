#pragma once
// One call from the page into native code, as the bridge hands it over.
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "json.hpp"

using Bytes = std::vector<std::uint8_t>;

struct Invocation {
  std::string command;                         // exact name, case-sensitive
  std::variant<Json, Bytes> payload;           // JSON arguments, or a raw body ("ipc:" POST)
  std::map<std::string, std::string> headers;  // header names in lower case
  std::string window_label;                    // from WebKit, never from the payload
  std::string page_url;                        // from WebKit, never from the payload

  bool has_raw_body() const { return std::holds_alternative<Bytes>(payload); }
};

// A command's answer: a JSON value, or one plain error text shown to the page.
using CommandResult = std::expected<Json, std::string>;

// One-shot channel back to the calling page. Safe to call from any thread;
// the bridge marshals the answer to the main thread. Calling it twice is a no-op.
class Responder {
 public:
  Responder() = default;
  explicit Responder(std::function<void(CommandResult)> send);
  void operator()(CommandResult result) const;
  explicit operator bool() const { return static_cast<bool>(state_); }

 private:
  struct State;
  std::shared_ptr<State> state_;
};
