// A camera made of generated pictures, for tests and machines without one.
// Four vertical bars (red, green, blue, white) in the chosen format, paced at
// the chosen rate, with faults scripted by the setting text.
#include <turbojpeg.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "framework/text.hpp"
#include "platform/camera_device.hpp"

namespace platform {
namespace {

// The defaults describe a working camera: one device, granted access and no faults. In the three
// frame positions -1 means never, because delivered frames are counted from 0.
struct Script {
  std::uint32_t cameras = 1;
  std::uint32_t width = 640, height = 480, fps = 30;
  CameraPixelFormat format = CameraPixelFormat::mjpeg;
  std::int8_t access = 1;    // decision handed to the permission answer
  bool drop_access = false;  // drop the answer uncalled
  bool fail_open = false, fail_stream = false;
  long fail_read_after = -1;  // frames delivered before reads fail
  long corrupt_at = -1, short_at = -1;
};

// Reads comma-separated key=value items into a Script that starts from the defaults. Items without
// '=' and unknown keys are passed over without an error, and a repeated numeric key takes its last
// value.
Script parse(const std::string& text) {
  Script s;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    // The text after the word "synthetic" starts with a colon, so ":width=320,fps=10" yields the
    // items ":width=320" and "fps=10"; without this the first key would be ":width" and match
    // nothing.
    if (!item.empty() && item[0] == ':') item.erase(0, 1);
    const auto eq = item.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = item.substr(0, eq), value = item.substr(eq + 1);
    // Text that does not start with a number gives 0 here, which is harmless for the keys that
    // compare `value` itself.
    const long n = std::strtol(value.c_str(), nullptr, 10);
    if (key == "cameras")
      s.cameras = static_cast<std::uint32_t>(n);
    else if (key == "width")
      s.width = static_cast<std::uint32_t>(n);
    else if (key == "height")
      s.height = static_cast<std::uint32_t>(n);
    else if (key == "fps")
      s.fps = n > 0 ? static_cast<std::uint32_t>(n) : 30;
    else if (key == "fail_open")
      s.fail_open = n != 0;
    else if (key == "fail_stream")
      s.fail_stream = n != 0;
    else if (key == "fail_read_after")
      s.fail_read_after = n;
    else if (key == "corrupt_at")
      s.corrupt_at = n;
    else if (key == "short_at")
      s.short_at = n;
    else if (key == "access") {
      // Any other text goes through as its number, so access=2 hands 2 to the answer callback.
      // "cancelled" leaves `access` alone, as `drop_access` is tested first.
      if (value == "denied")
        s.access = 0;
      else if (value == "cancelled")
        s.drop_access = true;
      else if (value == "granted")
        s.access = 1;
      else
        s.access = static_cast<std::int8_t>(n);
    } else if (key == "format") {
      // A name that matches no branch keeps the current format, which is mjpeg unless an earlier
      // item changed it.
      if (value == "yuyv")
        s.format = CameraPixelFormat::yuyv;
      else if (value == "nv12")
        s.format = CameraPixelFormat::nv12;
      else if (value == "rgb")
        s.format = CameraPixelFormat::rgb;
      else if (value == "bgr")
        s.format = CameraPixelFormat::bgr;
      else if (value == "gray")
        s.format = CameraPixelFormat::gray;
    }
  }
  return s;
}

std::vector<std::uint8_t> bars_rgb(std::uint32_t w, std::uint32_t h) {
  static const std::uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  std::vector<std::uint8_t> px(std::size_t(w) * h * 3);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      // Scales the column to a bar number: at width 640, x=159 gives 636/640 = 0 (red) and x=160
      // gives 1 (green). The minimum keeps the index inside the table.
      const auto* c = colours[std::min<std::uint32_t>(3, x * 4 / w)];
      std::uint8_t* p = &px[(std::size_t(y) * w + x) * 3];
      p[0] = c[0], p[1] = c[1], p[2] = c[2];
    }
  return px;
}

// Integer conversion in 1/256 steps; adding 128 before the shift rounds to nearest. Red (255,0,0)
// becomes y=82, u=90, v=240, and white becomes 235, 128, 128. Results stay within 16 to 240, so
// the callers' casts to a byte lose nothing.
void rgb_to_yuv(const std::uint8_t* p, int& y, int& u, int& v) {
  y = ((66 * p[0] + 129 * p[1] + 25 * p[2] + 128) >> 8) + 16;
  u = ((-38 * p[0] - 74 * p[1] + 112 * p[2] + 128) >> 8) + 128;
  v = ((112 * p[0] - 94 * p[1] - 18 * p[2] + 128) >> 8) + 128;
}

std::vector<std::uint8_t> make_picture(const Script& s) {
  const auto rgb = bars_rgb(s.width, s.height);
  const std::size_t n = std::size_t(s.width) * s.height;
  std::vector<std::uint8_t> out;
  switch (s.format) {
    case CameraPixelFormat::rgb:
      return rgb;
    case CameraPixelFormat::bgr:
      out = rgb;
      for (std::size_t i = 0; i < n; ++i) std::swap(out[3 * i], out[3 * i + 2]);
      return out;
    case CameraPixelFormat::gray:
      // Takes the green channel as brightness, so the four bars come out as 0, 255, 0, 255.
      for (std::size_t i = 0; i < n; ++i) out.push_back(rgb[3 * i + 1]);
      return out;
    case CameraPixelFormat::yuyv:
      out.resize(n * 2);
      // Two pixels share four bytes, Y0 U Y1 V, with the colour taken from the first pixel and u1,
      // v1 unused. Two red pixels give 82, 90, 82, 240.
      for (std::size_t i = 0; i + 1 < n; i += 2) {
        int y0, u, v, y1, u1, v1;
        rgb_to_yuv(&rgb[3 * i], y0, u, v);
        rgb_to_yuv(&rgb[3 * i + 3], y1, u1, v1);
        out[2 * i] = std::uint8_t(y0), out[2 * i + 1] = std::uint8_t(u);
        out[2 * i + 2] = std::uint8_t(y1), out[2 * i + 3] = std::uint8_t(v);
      }
      return out;
    case CameraPixelFormat::nv12: {
      // A full-size Y plane is followed by a half-height plane of U,V pairs: 640x480 needs 307200
      // + 153600 = 460800 bytes.
      out.resize(n * 3 / 2);
      for (std::uint32_t y = 0; y < s.height; ++y)
        for (std::uint32_t x = 0; x < s.width; ++x) {
          int Y, U, V;
          rgb_to_yuv(&rgb[(std::size_t(y) * s.width + x) * 3], Y, U, V);
          out[std::size_t(y) * s.width + x] = std::uint8_t(Y);
          if (y % 2 == 0 && x % 2 == 0) {
            // One pair serves a 2x2 block and is taken from its top left pixel. In a 640x480
            // picture, pixel x=2, y=2 writes its pair at 307200 + 1*640 + 2 = 307842.
            std::uint8_t* uv = &out[n + std::size_t(y / 2) * s.width + x];
            uv[0] = std::uint8_t(U), uv[1] = std::uint8_t(V);
          }
        }
      return out;
    }
    case CameraPixelFormat::mjpeg: {
      // With `jpeg` null, the library allocates the output itself, hence tjFree below, after the
      // bytes have been copied. If compression fails, the picture is an empty vector and no error
      // is raised.
      tjhandle tj = tjInitCompress();
      unsigned char* jpeg = nullptr;
      unsigned long size = 0;
      if (tj &&
          tjCompress2(tj, rgb.data(), int(s.width), 0, int(s.height), TJPF_RGB, &jpeg, &size, TJSAMP_422, 85, 0) == 0)
        out.assign(jpeg, jpeg + size);
      if (jpeg) tjFree(jpeg);
      if (tj) tjDestroy(tj);
      return out;
    }
  }
  return out;
}

class SyntheticCamera final : public Camera {
 public:
  // The picture is rendered once, when the camera is opened; each frame then carries a copy of it.
  explicit SyntheticCamera(Script s) : script_(s), picture_(make_picture(s)) {}

  std::expected<void, std::string> open_stream() override {
    if (script_.fail_stream) return std::unexpected(std::string("synthetic camera: the stream cannot be opened"));
    // Makes the first frame due at once. The frame count is not reset here, so fault positions
    // count over the camera's whole life, not per stream.
    next_ = std::chrono::steady_clock::now();
    return {};
  }

  std::expected<CameraFrame, std::variant<ReadEnd, std::string>> read_frame(const std::atomic<bool>& stop) override {
    // Tested before the wait, so the loss is reported without pacing, and again on later calls
    // because the count no longer rises. With fail_read_after=3, frames 0, 1 and 2 arrive and the
    // fourth read fails.
    if (script_.fail_read_after >= 0 && delivered_ >= script_.fail_read_after)
      return std::unexpected(std::string("synthetic camera: the device was lost"));
    while (std::chrono::steady_clock::now() < next_) {
      if (stop.load()) return std::unexpected(ReadEnd::cancelled);
      // Sleeps in steps of at most 10 ms so that a stop request is noticed soon even at a low
      // frame rate.
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
          next_ - std::chrono::steady_clock::now(), std::chrono::milliseconds(10)));
    }
    // Advances from the due time, not from now, so the average rate holds: at 30 fps the step is
    // 33333 microseconds. A reader that fell behind gets frames without waiting until it has
    // caught up.
    next_ += std::chrono::microseconds(1'000'000 / script_.fps);
    CameraFrame frame{script_.width, script_.height, script_.format, picture_};
    // Only the bytes change; width, height and format still describe the regular picture. Position
    // 0 is the first frame.
    if (delivered_ == script_.corrupt_at) frame.bytes.assign({0xFF, 0xD8, 0x00, 0x13, 0x37, 0xFF, 0xD9});
    // Cuts the payload to a third plus one byte: a 640x480 gray frame shrinks from 307200 to
    // 102401 bytes. If both faults name the same frame, the seven bytes above become three.
    if (delivered_ == script_.short_at) frame.bytes.resize(frame.bytes.size() / 3 + 1);
    ++delivered_;
    return frame;
  }

  std::expected<void, std::string> stop_stream() override { return {}; }

 private:
  Script script_;
  std::vector<std::uint8_t> picture_;
  std::chrono::steady_clock::time_point next_;
  long delivered_ = 0;
};

class SyntheticLibrary final : public CameraLibrary {
 public:
  explicit SyntheticLibrary(Script s) : script_(s) {}

  void request_access(std::function<void(std::int8_t)> answer) override {
    if (script_.drop_access) return;  // dropping `answer` closes the caller's channel
    const std::int8_t decision = script_.access;
    // The decision arrives from a thread of its own, as operating systems do it.
    try {
      // The thread owns the callback and a copy of the decision and never touches this object, so
      // it may outlive the library.
      std::thread([answer = std::move(answer), decision] { answer(decision); }).detach();
    } catch (const std::system_error&) {
      // no thread for the answer: dropping it closes the caller's channel
    }
  }

  std::expected<std::vector<CameraInfo>, std::string> list() override {
    std::vector<CameraInfo> out;
    for (std::uint32_t i = 0; i < script_.cameras; ++i) out.push_back({i, concat("Synthetic Camera ", i)});
    return out;
  }

  // The requested format is ignored; size, rate and pixel format come from the script. A bad index
  // is reported before the scripted open failure. Each opened camera has its own copy of the
  // script and its own frame count.
  std::expected<std::unique_ptr<Camera>, std::string> open(std::uint32_t index, const CameraFormatRequest&) override {
    if (index >= script_.cameras) return std::unexpected(concat("no camera at index ", index));
    if (script_.fail_open) return std::unexpected(std::string("synthetic camera: the device cannot be opened"));
    return std::make_unique<SyntheticCamera>(script_);
  }

 private:
  Script script_;
};

}  // namespace

std::shared_ptr<CameraLibrary> make_synthetic_camera_library(const std::string& script) {
  return std::make_shared<SyntheticLibrary>(parse(script));
}

std::shared_ptr<CameraLibrary> make_camera_library_from_environment(bool test_hooks) {
  if (!test_hooks) return make_v4l2_camera_library();
  const char* setting = std::getenv("ZENTROVA_ONE_CAMERA");
  const std::string text = setting ? setting : "";
  // Matches the prefix "synthetic" and hands on what follows its 9 letters; the bare word gives
  // the default camera. Without test hooks the variable is not even read.
  if (text.rfind("synthetic", 0) == 0) return make_synthetic_camera_library(text.substr(9));
  return make_v4l2_camera_library();
}

}  // namespace platform
