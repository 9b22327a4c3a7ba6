#pragma once
// A value behind a mutex that remembers a failed holder. When a thread leaves
// a lock by an exception, the cell is marked poisoned for good: commands then
// answer kPoisonedLockText, while code that must go on regardless (the audio
// callback) can still take the lock with lock_even_if_poisoned().
#include <atomic>
#include <exception>
#include <expected>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace media {

inline constexpr std::string_view kPoisonedLockText = "poisoned lock: another task failed inside";

struct PoisonedLock {
  std::string text() const { return std::string(kPoisonedLockText); }
};

template <class T>
class Guarded {
 public:
  Guarded() = default;
  explicit Guarded(T value) : value_(std::move(value)) {}
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  class Lock {
   public:
    Lock(Lock&& other) noexcept
        : cell_(std::exchange(other.cell_, nullptr)), lock_(std::move(other.lock_)), exceptions_(other.exceptions_) {}
    Lock& operator=(Lock&&) = delete;
    ~Lock() {
      // Unwinding through the holder: whatever it left behind may be half done.
      if (cell_ && std::uncaught_exceptions() > exceptions_) cell_->poisoned_.store(true);
    }
    T& operator*() const { return cell_->value_; }
    T* operator->() const { return &cell_->value_; }

   private:
    friend class Guarded;
    explicit Lock(Guarded* cell) : cell_(cell), lock_(cell->mutex_), exceptions_(std::uncaught_exceptions()) {}
    Guarded* cell_;
    std::unique_lock<std::mutex> lock_;
    int exceptions_;
  };

  // The held value, or PoisonedLock (the lock is released again at once).
  std::expected<Lock, PoisonedLock> lock() {
    Lock held(this);
    if (poisoned_.load()) return std::unexpected(PoisonedLock{});
    return held;
  }
  Lock lock_even_if_poisoned() { return Lock(this); }
  bool poisoned() const { return poisoned_.load(); }

 private:
  std::mutex mutex_;
  std::atomic<bool> poisoned_{false};
  T value_{};
};

}  // namespace media
