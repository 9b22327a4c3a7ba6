#pragma once
// A one-shot channel: one sending end, one receiving end, at most one value.
// Sending never blocks. The receiver sees the value, or "closed" once the
// sender was dropped without sending, or (for a bounded wait) "timed out".
#include <chrono>
#include <condition_variable>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace media {

enum class ChannelEnd { closed, timed_out };

template <class T>
class OneShot {
  struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<T> value;
    bool sender_gone = false;
    bool receiver_gone = false;
  };

 public:
  class Sender {
   public:
    explicit Sender(std::shared_ptr<Shared> s) : shared_(std::move(s)) {}
    Sender(Sender&&) noexcept = default;
    Sender& operator=(Sender&& other) noexcept {
      if (this != &other) {
        release();
        shared_ = std::move(other.shared_);
      }
      return *this;
    }
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;
    ~Sender() { release(); }

    // False when the receiver is gone or a value was sent already.
    bool send(T value) {
      if (!shared_) return false;
      std::lock_guard lock(shared_->mutex);
      if (shared_->receiver_gone || shared_->value) return false;
      shared_->value = std::move(value);
      shared_->changed.notify_all();
      return true;
    }
    // Drops this end now (the receiver sees "closed" if nothing was sent).
    void release() {
      if (!shared_) return;
      {
        std::lock_guard lock(shared_->mutex);
        shared_->sender_gone = true;
      }
      shared_->changed.notify_all();
      shared_.reset();
    }

   private:
    std::shared_ptr<Shared> shared_;
  };

  class Receiver {
   public:
    explicit Receiver(std::shared_ptr<Shared> s) : shared_(std::move(s)) {}
    Receiver(Receiver&&) noexcept = default;
    Receiver(const Receiver&) = delete;
    ~Receiver() {
      if (!shared_) return;
      std::lock_guard lock(shared_->mutex);
      shared_->receiver_gone = true;
    }

    // Blocks until a value arrives or the sender is dropped.
    std::optional<T> recv() {
      std::unique_lock lock(shared_->mutex);
      shared_->changed.wait(lock, [&] { return shared_->value || shared_->sender_gone; });
      return take();
    }
    // As recv(), for at most `limit`.
    template <class Rep, class Period>
    std::expected<T, ChannelEnd> recv_for(std::chrono::duration<Rep, Period> limit) {
      std::unique_lock lock(shared_->mutex);
      if (!shared_->changed.wait_for(lock, limit, [&] { return shared_->value || shared_->sender_gone; }))
        return std::unexpected(ChannelEnd::timed_out);
      if (auto v = take()) return std::move(*v);
      return std::unexpected(ChannelEnd::closed);
    }

   private:
    std::optional<T> take() {
      std::optional<T> out;
      out.swap(shared_->value);
      return out;
    }
    std::shared_ptr<Shared> shared_;
  };

  static std::pair<Sender, Receiver> make() {
    auto s = std::make_shared<Shared>();
    return {Sender(s), Receiver(s)};
  }
};

}  // namespace media
