/*
 * Delivers a command's result at most once, even when several copies of a responder are called,
 * since they share one state.
 */
#include <atomic>

#include "invocation.hpp"

struct Responder::State {
  std::function<void(CommandResult)> send;
  std::atomic<bool> used{false};
};

Responder::Responder(std::function<void(CommandResult)> send) : state_(std::make_shared<State>()) {
  state_->send = std::move(send);
}

void Responder::operator()(CommandResult result) const {
  // exchange tests and sets in one step, so only one of two racing calls sends.
  if (!state_ || state_->used.exchange(true)) return;
  state_->send(std::move(result));
}
