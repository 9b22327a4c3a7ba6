/*
 * Runs the instance guard against real sockets, locks and directories under /tmp. Two guards in
 * one process play the running copy and the later one, which works because each opens the lock
 * file for itself. The directory test covers a link, a directory with an open mode and, when run
 * as root, one owned by another user.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/single_instance.hpp"

namespace platform {
namespace {

std::string temp_dir() {
  // A writable array, because mkdtemp replaces the X characters in place.
  char tmpl[] = "/tmp/zo-instance-test.XXXXXX";
  return mkdtemp(tmpl);
}

TEST(SocketInstanceGuard, ALaterLaunchReachesTheRunningCopy) {
  // This subdirectory doesn't exist yet, so claim has to create it, and the mode check below sees
  // its work.
  auto dir = temp_dir() + "/instance";
  // Declared before the guards so that they outlive them: the first guard's destructor joins the
  // thread that uses these.
  std::mutex m;
  std::condition_variable cv;
  std::optional<SecondLaunch> got;
  SocketInstanceGuard first(dir);
  auto running = first.claim({{"app"}, "/"}, [&](SecondLaunch l) {
    std::lock_guard lock(m);
    got = std::move(l);
    cv.notify_one();
  });
  ASSERT_TRUE(running && *running);
  struct stat st {};
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  SocketInstanceGuard second(dir);
  auto handed = second.claim({{"app", "zentrova-one://a", "zentrova-one://b"}, "/home"}, [](SecondLaunch) {});
  ASSERT_TRUE(handed) << handed.error();
  EXPECT_FALSE(*handed);
  std::unique_lock lock(m);
  // The acknowledgement is sent before the callback runs, so claim may return while got is still
  // empty. The predicate also covers a callback that finished before this wait began.
  cv.wait(lock, [&] { return got.has_value(); });
  EXPECT_EQ(got->argv, (std::vector<std::string>{"app", "zentrova-one://a", "zentrova-one://b"}));
  EXPECT_EQ(got->cwd, "/home");
}

TEST(PrivateDir, RefusesASymlinkOrAnotherUsersDirectoryAndTightensOurs) {
  auto base = temp_dir();
  auto link = base + "/link";
  // The target is a real directory, so the refusal comes from the link itself.
  ASSERT_EQ(symlink("/tmp", link.c_str()), 0);
  EXPECT_FALSE(prepare_private_dir(link));

  auto open_dir = base + "/open";
  ASSERT_EQ(mkdir(open_dir.c_str(), 0777), 0);
  // The umask can trim the mode given to mkdir; chmod makes sure that there is something to
  // tighten.
  chmod(open_dir.c_str(), 0777);
  ASSERT_TRUE(prepare_private_dir(open_dir));
  struct stat st {};
  stat(open_dir.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  if (getuid() == 0) {  // only root can hand a directory to another user
    auto foreign = base + "/foreign";
    ASSERT_EQ(mkdir(foreign.c_str(), 0700), 0);
    ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
    auto refused = prepare_private_dir(foreign);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), foreign + " belongs to another user");
  }
  std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace platform
