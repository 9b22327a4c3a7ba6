// V4L2 back-end of the camera layer: /dev/video* capture devices in numeric
// order, MJPEG when offered, else YUYV (then NV12, RGB, BGR), memory-mapped
// buffers, reads that wake up for a stop request.
#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "framework/text.hpp"
#include "platform/camera_device.hpp"

namespace platform {
namespace {

// poll cannot be woken by the stop flag, so this slice bounds how long a stop request goes
// unnoticed.
constexpr int kPollSliceMs = 50;
constexpr int kNoFrameLimitMs = 5000;  // a camera silent this long counts as failed

// Reads errno, so call it directly after the failing call. In a return statement the text is built
// before local Fd objects close their descriptors, which could change errno.
std::string errno_text(const char* what) { return concat(what, ": ", std::strerror(errno)); }

// A signal can interrupt the call before it has done its work; such calls are repeated, and other
// errors go to the caller with errno intact.
int xioctl(int fd, unsigned long request, void* arg) {
  int r;
  do r = ioctl(fd, request, arg);
  while (r == -1 && errno == EINTR);
  return r;
}

// Sole owner of a descriptor. Moving leaves -1 behind, so exactly one object closes it, and the
// declared move constructor rules out copies.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(Fd&& o) noexcept : fd(std::exchange(o.fd, -1)) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Capture devices in numeric order of their node number.
std::vector<std::pair<std::string, std::string>> capture_devices() {
  std::vector<std::pair<int, std::string>> nodes;
  std::error_code ec;
  // With an error code passed in, a /dev that cannot be opened yields an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
    const std::string name = entry.path().filename().string();
    // Accepts "video" followed by digits only, so that stoi below has a number to read.
    if (name.rfind("video", 0) != 0 || name.size() == 5) continue;
    if (!std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    nodes.emplace_back(std::stoi(name.substr(5)), entry.path().string());
  }
  // Sorts by the number, so video2 comes before video10; sorting by path would reverse them.
  std::sort(nodes.begin(), nodes.end());
  std::vector<std::pair<std::string, std::string>> out;  // path, card name
  for (const auto& [number, path] : nodes) {
    Fd f(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (f.fd < 0) continue;
    v4l2_capability cap{};
    if (xioctl(f.fd, VIDIOC_QUERYCAP, &cap) < 0) continue;
    // `capabilities` covers the whole physical device, `device_caps` just this node. One webcam
    // may have several nodes, and without this choice its metadata node could pass for a camera.
    const auto caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) continue;
    out.emplace_back(path, reinterpret_cast<const char*>(cap.card));
  }
  return out;
}

std::optional<CameraPixelFormat> known_format(std::uint32_t fourcc) {
  switch (fourcc) {
    case V4L2_PIX_FMT_MJPEG:
      return CameraPixelFormat::mjpeg;
    case V4L2_PIX_FMT_YUYV:
      return CameraPixelFormat::yuyv;
    case V4L2_PIX_FMT_NV12:
      return CameraPixelFormat::nv12;
    case V4L2_PIX_FMT_RGB24:
      return CameraPixelFormat::rgb;
    case V4L2_PIX_FMT_BGR24:
      return CameraPixelFormat::bgr;
    default:
      return std::nullopt;
  }
}

class V4l2Camera final : public Camera {
 public:
  V4l2Camera(Fd fd, CameraPixelFormat format, std::uint32_t w, std::uint32_t h, std::uint32_t stride)
      : fd_(std::move(fd)), format_(format), width_(w), height_(h), stride_(stride) {}

  // Order matters: streaming stops first, then the buffers are unmapped, and `fd_` closes last,
  // when the members are destroyed.
  ~V4l2Camera() override {
    (void)stop_stream();
    for (auto& b : buffers_) munmap(b.first, b.second);
  }

  std::expected<void, std::string> open_stream() override {
    v4l2_requestbuffers req{};
    req.count = 4;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    if (xioctl(fd_.fd, VIDIOC_REQBUFS, &req) < 0) return std::unexpected(errno_text("VIDIOC_REQBUFS"));
    // The count of 4 is a wish; the driver writes back how many buffers it granted, and the loop
    // follows that number.
    for (std::uint32_t i = 0; i < req.count; ++i) {
      v4l2_buffer buf{};
      buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      buf.memory = V4L2_MEMORY_MMAP;
      buf.index = i;
      if (xioctl(fd_.fd, VIDIOC_QUERYBUF, &buf) < 0) return std::unexpected(errno_text("VIDIOC_QUERYBUF"));
      void* p = mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_.fd, buf.m.offset);
      if (p == MAP_FAILED) return std::unexpected(errno_text("mmap"));
      // Recorded before the next step can fail, so the destructor unmaps it even after an error.
      // The position in the vector must equal the driver's buffer index, which read_frame uses for
      // lookup.
      buffers_.emplace_back(p, buf.length);
      // Hands the empty buffer to the driver, which can only fill buffers that are queued.
      if (xioctl(fd_.fd, VIDIOC_QBUF, &buf) < 0) return std::unexpected(errno_text("VIDIOC_QBUF"));
    }
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (xioctl(fd_.fd, VIDIOC_STREAMON, &type) < 0) return std::unexpected(errno_text("VIDIOC_STREAMON"));
    // Set only after streaming really began, so stop_stream does nothing after a failed open.
    streaming_ = true;
    return {};
  }

  std::expected<CameraFrame, std::variant<ReadEnd, std::string>> read_frame(const std::atomic<bool>& stop) override {
    int waited = 0;
    while (true) {
      if (stop.load()) return std::unexpected(ReadEnd::cancelled);
      pollfd p{fd_.fd, POLLIN, 0};
      const int r = poll(&p, 1, kPollSliceMs);
      if (r < 0 && errno != EINTR) return std::unexpected(errno_text("poll"));
      // Checked before the frame is accepted, since an unplugged camera also makes poll return a
      // positive result.
      if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return std::unexpected(std::string("No such device"));
      if (r > 0) break;
      // An interrupted poll counts as a full slice too. The limit is reached after 5000 / 50 = 100
      // slices without a frame.
      if ((waited += kPollSliceMs) >= kNoFrameLimitMs)
        return std::unexpected(std::string("the camera delivered no frame for 5 s"));
    }
    v4l2_buffer buf{};
    buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buf.memory = V4L2_MEMORY_MMAP;
    if (xioctl(fd_.fd, VIDIOC_DQBUF, &buf) < 0) return std::unexpected(errno_text("VIDIOC_DQBUF"));
    CameraFrame frame{width_, height_, format_, {}};
    const auto* data = static_cast<const std::uint8_t*>(buffers_[buf.index].first);
    // The byte count comes from the driver, so it is capped at the mapped length to keep the copy
    // inside the buffer.
    const std::size_t used = std::min<std::size_t>(buf.bytesused, buffers_[buf.index].second);
    // Bytes in one row without padding: at width 640 that is 1280 for YUYV, 640 for NV12 and 1920
    // for RGB or BGR. The value means nothing for MJPEG, which is copied whole.
    const std::size_t row = std::size_t(width_) * (format_ == CameraPixelFormat::yuyv   ? 2
                                                   : format_ == CameraPixelFormat::nv12 ? 1
                                                                                        : 3);
    if (format_ == CameraPixelFormat::mjpeg || stride_ == row) {
      frame.bytes.assign(data, data + used);
    } else {  // strip row padding (NV12's chroma rows share the luma stride)
      // For NV12 at 640x480 with a stride of 704, 506880 bytes used make 720 rows (480 luma, 240
      // chroma); keeping 640 bytes of each gives 460800.
      const std::size_t rows = used / stride_;
      for (std::size_t r = 0; r < rows; ++r)
        frame.bytes.insert(frame.bytes.end(), data + r * stride_, data + r * stride_ + row);
    }
    // Only now may the driver have the buffer back, because it can overwrite it at any time once
    // queued. If this fails, the frame already copied is dropped and the error returned.
    if (xioctl(fd_.fd, VIDIOC_QBUF, &buf) < 0) return std::unexpected(errno_text("VIDIOC_QBUF"));
    return frame;
  }

  std::expected<void, std::string> stop_stream() override {
    if (!streaming_) return {};
    // Cleared before the call, so a stop that fails is not tried again by the destructor.
    streaming_ = false;
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (xioctl(fd_.fd, VIDIOC_STREAMOFF, &type) < 0) return std::unexpected(errno_text("VIDIOC_STREAMOFF"));
    return {};
  }

 private:
  Fd fd_;
  CameraPixelFormat format_;
  std::uint32_t width_, height_, stride_;
  std::vector<std::pair<void*, std::size_t>> buffers_;
  bool streaming_ = false;
};

class V4l2Library final : public CameraLibrary {
 public:
  // Linux asks no consent for cameras: access is granted.
  void request_access(std::function<void(std::int8_t)> answer) override { answer(1); }

  std::expected<std::vector<CameraInfo>, std::string> list() override {
    std::vector<CameraInfo> out;
    std::uint32_t i = 0;
    // The index is a position in the sorted list, not the node number: with only video0 and video2
    // present, index 1 is /dev/video2.
    for (const auto& [path, card] : capture_devices()) out.push_back({i++, card});
    return out;
  }

  std::expected<std::unique_ptr<Camera>, std::string> open(std::uint32_t index,
                                                           const CameraFormatRequest& request) override {
    // Scans again, so an index from list() means the same camera only while the set of devices is
    // unchanged.
    const auto devices = capture_devices();
    if (index >= devices.size()) return std::unexpected(concat("no camera at index ", index));
    Fd fd(::open(devices[index].first.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (fd.fd < 0) return std::unexpected(errno_text(devices[index].first.c_str()));
    // The formats we can decode, best first; MJPEG leads.
    const std::uint32_t order[] = {V4L2_PIX_FMT_MJPEG, V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_NV12, V4L2_PIX_FMT_RGB24,
                                   V4L2_PIX_FMT_BGR24};
    std::vector<std::uint32_t> offered;
    v4l2_fmtdesc desc{};
    desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    while (xioctl(fd.fd, VIDIOC_ENUM_FMT, &desc) == 0) offered.push_back(desc.pixelformat), ++desc.index;
    std::optional<std::uint32_t> chosen;
    // The first entry of `order` that is offered wins, whatever order the driver lists: a camera
    // with NV12 and YUYV gets YUYV.
    for (auto f : order)
      if (std::find(offered.begin(), offered.end(), f) != offered.end()) {
        chosen = f;
        break;
      }
    if (!chosen) return std::unexpected(std::string("the camera offers no format we can decode"));
    // The discrete size closest to the request (by area difference).
    std::uint32_t w = request.width, h = request.height;
    v4l2_frmsizeenum size{};
    size.pixel_format = *chosen;
    long best = -1;
    while (xioctl(fd.fd, VIDIOC_ENUM_FRAMESIZES, &size) == 0) {
      if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
        // The width difference separates sizes of equal area. For a request of 1280x720, 960x960
        // scores 0 + 320, 640x480 scores 614400 + 640, and 1280x720 itself scores 0. If no
        // discrete size is listed, the requested one stands.
        const long d =
            std::labs(long(size.discrete.width) * size.discrete.height - long(request.width) * request.height) +
            std::labs(long(size.discrete.width) - long(request.width));
        if (best < 0 || d < best) best = d, w = size.discrete.width, h = size.discrete.height;
      }
      ++size.index;
    }
    v4l2_format fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    fmt.fmt.pix.width = w;
    fmt.fmt.pix.height = h;
    fmt.fmt.pix.pixelformat = *chosen;
    fmt.fmt.pix.field = V4L2_FIELD_ANY;
    // The driver may adjust size and format to what it supports and writes the result into `fmt`,
    // so everything below reads `fmt` and not `w`, `h` or `chosen`.
    if (xioctl(fd.fd, VIDIOC_S_FMT, &fmt) < 0) return std::unexpected(errno_text("VIDIOC_S_FMT"));
    auto format = known_format(fmt.fmt.pix.pixelformat);
    if (!format) return std::unexpected(std::string("the camera chose a format we cannot decode"));
    v4l2_streamparm parm{};
    parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // The field holds seconds per frame as a fraction, so 30 fps is written as 1/30.
    parm.parm.capture.timeperframe = {1, request.fps};
    (void)xioctl(fd.fd, VIDIOC_S_PARM, &parm);  // a camera with a fixed rate keeps its own
    const std::uint32_t stride = fmt.fmt.pix.bytesperline ? fmt.fmt.pix.bytesperline : fmt.fmt.pix.width;
    return std::make_unique<V4l2Camera>(std::move(fd), *format, fmt.fmt.pix.width, fmt.fmt.pix.height, stride);
  }
};

}  // namespace

std::shared_ptr<CameraLibrary> make_v4l2_camera_library() { return std::make_shared<V4l2Library>(); }

}  // namespace platform
