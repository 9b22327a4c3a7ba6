// The small building blocks of the capture commands: Base64, the poisonable
// lock, the one-shot channel and the worker thread's bounded wait.
#include <gtest/gtest.h>

#include <thread>

#include "media/base64.hpp"
#include "media/guarded.hpp"
#include "media/one_shot.hpp"
#include "media/worker_thread.hpp"

namespace media {
namespace {

// The span borrows the characters without copying them, so the text behind the view must outlive
// it; the string literals used here do.
std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Base64, EncodesTheRfc4648Vectors) {
  // The last row covers bytes above 0x7f: ff fe fd splits into the six-bit values 63, 63, 59 and
  // 61, which are "//79". Sign-extended bytes would give something else.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xff\xfe\xfd", "//79"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(base64_encode(bytes_of(plain)), encoded);
    auto back = base64_decode(encoded);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::string(back->begin(), back->end()), plain);
  }
}

TEST(Base64, DecoderRefusesMalformedText) {
  // In order: a missing pad character, a lone digit that holds only six of a byte's eight bits,
  // data after the padding, a character outside the alphabet, and a space.
  for (std::string_view bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9*", "Zm 9"}) EXPECT_FALSE(base64_decode(bad)) << bad;
}

// Writes 7 and then throws with the guard still in scope, so unwinding releases the lock and
// poisons the cell. The join means the cell is already poisoned when this returns.
void fail_while_holding(Guarded<int>& cell) {
  std::thread([&] {
    try {
      auto held = cell.lock();
      **held = 7;
      throw std::runtime_error("failed inside");
    } catch (const std::exception&) {
    }
  }).join();
}

TEST(Guarded, AThreadFailingInsideMarksTheLockPoisonedForGood) {
  Guarded<int> cell(1);
  {
    // The inner scope ends the guard before fail_while_holding() runs; held any longer, it would
    // block that thread and the join with it.
    auto held = cell.lock();
    ASSERT_TRUE(held);
  }
  EXPECT_FALSE(cell.poisoned());
  fail_while_holding(cell);
  EXPECT_TRUE(cell.poisoned());
  // Asked twice, because reporting the poison must not clear it.
  for (int i = 0; i < 2; ++i) {
    auto held = cell.lock();
    ASSERT_FALSE(held);
    EXPECT_EQ(held.error().text(), "poisoned lock: another task failed inside");
  }
  EXPECT_EQ(*cell.lock_even_if_poisoned(), 7);  // the value is still there for those who must go on
}

TEST(Guarded, ACaughtExceptionBeforeLockingDoesNotPoison) {
  Guarded<int> cell(1);
  try {
    throw std::runtime_error("x");
  } catch (...) {
    auto held = cell.lock();  // taken while an exception is being handled, released normally
    ASSERT_TRUE(held);
  }
  EXPECT_FALSE(cell.poisoned());
}

TEST(OneShot, DeliversAValueSentBeforeTheWait) {
  auto [tx, rx] = OneShot<int>::make();
  EXPECT_TRUE(tx.send(5));
  tx.release();
  EXPECT_EQ(rx.recv(), 5);
}

TEST(OneShot, ReportsClosedWhenTheSenderGoesWithoutSending) {
  auto [tx, rx] = OneShot<int>::make();
  // The lambda is mutable because release() changes the sender it has captured.
  std::thread([end = std::move(tx)]() mutable { end.release(); }).join();
  EXPECT_EQ(rx.recv(), std::nullopt);
  auto [tx2, rx2] = OneShot<int>::make();
  { auto gone = std::move(tx2); }
  // Destroying the sender counts as closing, just like release(). The result must be closed and
  // not timed_out, so the five seconds are merely a guard against hanging.
  EXPECT_EQ(rx2.recv_for(std::chrono::seconds(5)).error(), ChannelEnd::closed);
}

TEST(OneShot, BoundedWaitTimesOutAndLaterSendsFail) {
  auto [tx, rx] = OneShot<int>::make();
  // The sender is still alive here, which is why the wait times out and does not report a closed
  // channel.
  EXPECT_EQ(rx.recv_for(std::chrono::milliseconds(1)).error(), ChannelEnd::timed_out);
  { auto gone = std::move(rx); }
  EXPECT_FALSE(tx.send(1));
}

TEST(WorkerThread, AnExceptionInTheBodyEndsTheThreadWithALine) {
  testing::internal::CaptureStderr();
  // An exception that escaped a thread's function would terminate the process, so the worker has
  // to catch it and report it under its name.
  auto worker = WorkerThread::spawn("Test worker", [] { throw std::runtime_error("boom"); });
  ASSERT_TRUE(worker);
  EXPECT_TRUE(worker->join_for(std::chrono::seconds(5)));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Test worker failed: boom\n");
}

TEST(WorkerThread, AWorkerThatOverstaysTheBoundIsLetGo) {
  std::atomic<bool> release{false};
  auto worker = WorkerThread::spawn("Slow worker", [&] {
    while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  ASSERT_TRUE(worker);
  // Taken before join_for() gives the thread up, as it is the test's remaining way to see the
  // thread end.
  auto finish = worker->finish();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(worker->join_for(std::chrono::milliseconds(20)));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Slow worker did not end in time; it is left to end on its own\n");
  release = true;
  // The thread reads the local flag by reference, so the test must not return and destroy the flag
  // before the thread is done.
  EXPECT_TRUE(finish->wait_for(std::chrono::seconds(5)));
}

}  // namespace
}  // namespace media
