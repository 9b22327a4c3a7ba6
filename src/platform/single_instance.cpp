/*
 * Decides whether this process is the running copy or a later one, and carries a later copy's
 * launch to the first. The claim rests on an flock: the holder opens the socket and starts a
 * thread that serves connections, while a copy that finds the lock taken connects, sends its
 * encoded launch and waits for a one-byte acknowledgement. The destructor wakes and joins that
 * thread through a pipe before it closes the descriptors the thread uses, and gives up the lock
 * last.
 */
#include "platform/single_instance.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/text.hpp"
#include "platform/single_instance_message.hpp"

namespace platform {
namespace {

std::string socket_path(const std::string& dir) { return dir + "/instance.sock"; }

std::string os_error(std::string_view what) { return concat(what, ": ", std::strerror(errno)); }

std::expected<sockaddr_un, std::string> address_of(const std::string& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The test is >= because the copy below also needs room for the terminating null: with a
  // 108-byte sun_path, 107 characters fit and 108 are refused.
  if (path.size() >= sizeof(addr.sun_path)) return std::unexpected(concat("instance socket path too long: ", path));
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return addr;
}

// The kernel fills in these credentials, so the peer cannot state a uid of its own choosing. A
// failed query counts as a stranger.
bool peer_is_us(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

void set_timeout(int fd, int seconds) {
  timeval tv{seconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// A send may take only part of the data, so the loop moves on by what was taken. MSG_NOSIGNAL
// turns a closed peer into an error return instead of a SIGPIPE that would end the process.
bool write_all(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n, size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Reads until the peer closes its side; nullopt past the size limit or on error.
std::optional<std::vector<std::uint8_t>> read_message(int fd) {
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[4096];
  for (;;) {
    ssize_t n = recv(fd, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return bytes;
    bytes.insert(bytes.end(), chunk, chunk + n);
    // Checked after each chunk, so the buffer passes the limit by at most one chunk (4096 bytes)
    // before the message is dropped.
    if (bytes.size() > kMaxLaunchMessage) return std::nullopt;
  }
}

}  // namespace

std::string instance_dir() {
  if (const char* dir = std::getenv("ZENTROVA_ONE_INSTANCE_DIR"); dir && *dir) return dir;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) return concat(run, "/zentrova-one");
  return concat("/tmp/zentrova-one-", getuid());
}

std::expected<void, std::string> prepare_private_dir(const std::string& dir) {
  // An existing entry is no error here; the checks below decide whether it is acceptable.
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return std::unexpected(os_error(concat("cannot create ", dir)));
  struct stat st {};
  // lstat looks at the entry itself, so a symbolic link to a directory fails the S_ISDIR test;
  // stat would follow the link and let it pass.
  if (lstat(dir.c_str(), &st) != 0) return std::unexpected(os_error(concat("cannot inspect ", dir)));
  if (!S_ISDIR(st.st_mode)) return std::unexpected(concat(dir, " is not a directory"));
  if (st.st_uid != getuid()) return std::unexpected(concat(dir, " belongs to another user"));
  if ((st.st_mode & 0077) != 0 && chmod(dir.c_str(), 0700) != 0)
    return std::unexpected(os_error(concat("cannot make ", dir, " private")));
  return {};
}

// The thread must be joined before its descriptors are closed. The socket file is unlinked while
// the lock is still held, since a new copy could otherwise lock, bind its own socket and then lose
// it to our unlink. A copy that only handed over has listen_fd_ at -1, so it leaves the running
// copy's socket file in place.
SocketInstanceGuard::~SocketInstanceGuard() {
  if (listener_.joinable()) {
    char stop = 1;
    (void)!write(wake_fds_[1], &stop, 1);
    listener_.join();
  }
  if (listen_fd_ >= 0) {
    close(listen_fd_);
    unlink(socket_path(dir_).c_str());
  }
  for (int fd : wake_fds_)
    if (fd >= 0) close(fd);
  if (lock_fd_ >= 0) close(lock_fd_);
}

// Yields true when this process is now the running copy, false when another one acknowledged the
// launch, and an error otherwise. on_launch is used only in the first case and runs on the
// listener thread.
std::expected<bool, std::string> SocketInstanceGuard::claim(const SecondLaunch& launch,
                                                            std::function<void(SecondLaunch)> on_launch) {
  if (auto ok = prepare_private_dir(dir_); !ok) return std::unexpected(ok.error());
  std::string lock_path = dir_ + "/instance.lock";
  lock_fd_ = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock_fd_ < 0) return std::unexpected(os_error(concat("cannot open ", lock_path)));
  // The lock belongs to this open descriptor, so it ends with the process even after a crash, and
  // a second guard in the same process is refused too. The file itself stays and means nothing
  // without the lock.
  if (flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) return std::unexpected(os_error("cannot lock the instance"));
    if (auto sent = hand_over(launch); !sent) return std::unexpected(sent.error());
    return false;
  }
  if (auto ok = listen_socket(); !ok) return std::unexpected(ok.error());
  // The pipe must exist before the thread starts, because serve polls its read end.
  if (pipe2(wake_fds_, O_CLOEXEC) != 0) return std::unexpected(os_error("cannot create a pipe"));
  listener_ = std::thread([this, on_launch = std::move(on_launch)] { serve(on_launch); });
  return true;
}

std::expected<void, std::string> SocketInstanceGuard::listen_socket() {
  auto path = socket_path(dir_);
  auto addr = address_of(path);
  if (!addr) return std::unexpected(addr.error());
  unlink(path.c_str());  // left over by a copy that ended without cleaning up; we hold the lock
  listen_fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) return std::unexpected(os_error("cannot create the instance socket"));
  if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&*addr), sizeof *addr) != 0 || chmod(path.c_str(), 0600) != 0 ||
      listen(listen_fd_, 8) != 0)
    return std::unexpected(os_error("cannot listen on the instance socket"));
  return {};
}

std::expected<void, std::string> SocketInstanceGuard::hand_over(const SecondLaunch& launch) {
  auto addr = address_of(socket_path(dir_));
  if (!addr) return std::unexpected(addr.error());
  // The running copy may still be setting up its socket: try for a few seconds.
  for (int attempt = 0; attempt < 100; ++attempt) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::unexpected(os_error("cannot create a socket"));
    if (connect(fd, reinterpret_cast<sockaddr*>(&*addr), sizeof *addr) == 0) {
      bool ok = peer_is_us(fd);
      set_timeout(fd, 5);
      auto message = encode_launch(launch);
      // Closing the write side is what ends read_message on the other end; without it the peer
      // would wait for more bytes and send no acknowledgement.
      ok = ok && write_all(fd, message.data(), message.size()) && shutdown(fd, SHUT_WR) == 0;
      std::uint8_t ack = 0;
      ok = ok && recv(fd, &ack, 1, 0) == 1 && ack == 1;
      close(fd);
      if (ok) return {};
      // Once connected there is no second try: a refused or unanswered launch is reported at once.
      return std::unexpected(std::string("the running copy did not take the launch"));
    }
    close(fd);
    // Only a failed connect is repeated: 100 attempts with 30 ms between them give about 3
    // seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  return std::unexpected(std::string("the running copy does not answer"));
}

void SocketInstanceGuard::serve(std::function<void(SecondLaunch)> on_launch) {
  for (;;) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_fds_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Looked at before the listening socket, so a stop request wins over a waiting connection.
    if (fds[1].revents) return;
    int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Only a copy run by the same user may hand us a launch.
    if (peer_is_us(fd)) {
      // Connections are served one at a time, so a silent peer would hold up the rest. When a recv
      // times out, read_message gives nullopt and the connection is closed without an
      // acknowledgement.
      set_timeout(fd, 2);
      if (auto bytes = read_message(fd)) {
        if (auto launch = decode_launch(*bytes)) {
          std::uint8_t ack = 1;
          // Sent before the callback runs, so the later copy doesn't wait for it; the byte means
          // the launch was decoded, not that it was handled.
          write_all(fd, &ack, 1);
          // An exception that left the thread function would end the process.
          try {
            on_launch(std::move(*launch));
          } catch (...) {
          }
        }
      }
    }
    close(fd);
  }
}

}  // namespace platform
