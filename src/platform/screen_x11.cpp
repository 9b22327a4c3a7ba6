// X11 back-end of the screen capture layer: the root window of the display's
// default screen, read through a shared-memory segment (xcb-shm) or, where
// that is unavailable (a remote display), through plain GetImage requests.
// The pointer is drawn in from the XFIXES cursor image.
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/screen_capture.hpp"

namespace platform {
namespace {

struct XcbDisconnect {
  void operator()(xcb_connection_t* c) const {
    if (c) xcb_disconnect(c);
  }
};
using Connection = std::unique_ptr<xcb_connection_t, XcbDisconnect>;
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Returns null when the display cannot be reached or has no screen of the requested number;
// screen_out is written on success only. The screen lies in the connection's own setup data, so it
// must not be used after the connection is closed.
Connection open_display(xcb_screen_t** screen_out) {
  // xcb_connect reads the authority file name through libXau, which keeps it
  // in a static buffer: connections are made one at a time.
  static std::mutex connecting;
  int number = 0;
  Connection c = [&] {
    std::lock_guard lock(connecting);
    return Connection(xcb_connect(nullptr, &number));
  }();
  // xcb_connect reports failure through the connection's error state, not through null; returning
  // here lets c disconnect it.
  if (!c || xcb_connection_has_error(c.get())) return nullptr;
  auto it = xcb_setup_roots_iterator(xcb_get_setup(c.get()));
  for (int i = 0; i < number && it.rem; ++i) xcb_screen_next(&it);
  if (!it.rem) return nullptr;
  *screen_out = it.data;
  return c;
}

// True when the root's pixels come as 32-bit little-endian words with red in
// bits 16-23: bytes B, G, R, X.
bool is_bgrx(xcb_connection_t* c, xcb_screen_t* s) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
  bool bpp32 = false;
  // Depth alone does not settle the storage size: depth 24 may come as 24 or 32 bits per pixel,
  // and the capture counts on 4 bytes for each.
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
    if (f.data->depth == s->root_depth) bpp32 = f.data->bits_per_pixel == 32;
  if (!bpp32) return false;
  // The colour masks belong to a visual, so the root's own one is searched for under each allowed
  // depth.
  for (auto d = xcb_screen_allowed_depths_iterator(s); d.rem; xcb_depth_next(&d))
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
      if (v.data->visual_id == s->root_visual)
        return v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
  return false;
}

// Picture and output sizes are fixed in the constructor. After that each next_frame call waits for
// its slot, requests cursor and picture together, draws the pointer in and scales if needed. A
// non-null shm_ selects the shared-memory path; otherwise the picture arrives inside the reply.
class X11Capture final : public ScreenCapture {
 public:
  // An fps of 0 falls back to 15, which also avoids a division by zero; 15 gives an interval of
  // 66666 microseconds.
  X11Capture(Connection c, xcb_screen_t* screen, std::uint32_t fps, bool shared_memory, bool cursor)
      : connection_(std::move(c)), screen_(screen), interval_(std::chrono::microseconds(1'000'000 / (fps ? fps : 15))) {
    width_ = screen_->width_in_pixels;
    height_ = screen_->height_in_pixels;
    // The width serves as both points and pixels, so the scale is 1.
    size_ = capture_size_720p({width_, height_, width_});
    scaled_.resize(std::size_t(size_.width) * size_.height * 4);
    if (shared_memory) attach_shared_memory();
    if (cursor) cursor_ = has_xfixes();
  }

  // Members are destroyed after this body, so the connection is still open for the detach request.
  ~X11Capture() override {
    if (segment_) xcb_shm_detach(connection_.get(), segment_);
    if (shm_ && shm_ != reinterpret_cast<std::uint8_t*>(-1)) shmdt(shm_);
  }

  void start() override { next_ = std::chrono::steady_clock::now(); }
  void stop() override {}

  std::expected<ScreenFrame, std::string> next_frame() override {
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) std::this_thread::sleep_until(next_);
    // The schedule moves on by one interval, or to the present if that is already past, so a long
    // delay leaves no backlog of due slots. With 66 ms steps, a slot at 100 served at 300 sets
    // 300, not 166.
    next_ = std::max(next_ + interval_, std::chrono::steady_clock::now());
    if (xcb_connection_has_error(connection_.get()))
      return std::unexpected(std::string("the connection to the X server was lost"));
    std::uint8_t* pixels = nullptr;
    // Owns whichever reply arrives; on the GetImage path pixels points into it, so it has to
    // outlive the drawing and copying below.
    Reply<void> keep(nullptr, &std::free);
    xcb_generic_error_t* error = nullptr;
    // Asked together with the picture: one round trip for both.
    std::optional<xcb_xfixes_get_cursor_image_cookie_t> pointer;
    if (cursor_) pointer = xcb_xfixes_get_cursor_image(connection_.get());
    if (shm_) {
      auto cookie = xcb_shm_get_image(connection_.get(), screen_->root, 0, 0, width_, height_, ~0u,
                                      XCB_IMAGE_FORMAT_Z_PIXMAP, segment_, 0);
      // The server fills the segment before it answers, so shm_ may be read only after this wait.
      keep.reset(xcb_shm_get_image_reply(connection_.get(), cookie, &error));
      pixels = shm_;
    } else {
      auto cookie =
          xcb_get_image(connection_.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root, 0, 0, width_, height_, ~0u);
      auto* reply = xcb_get_image_reply(connection_.get(), cookie, &error);
      keep.reset(reply);
      // A shorter reply leaves pixels null, which ends the call with an error below instead of
      // reading past the data.
      if (reply && xcb_get_image_data_length(reply) >= int(std::size_t(width_) * height_ * 4))
        pixels = xcb_get_image_data(reply);
    }
    // Collected before the error return, so the cursor reply is not left queued on the connection.
    // A failed cursor request costs only the pointer, not the frame.
    if (pointer) {
      Reply<xcb_xfixes_get_cursor_image_reply_t> image(
          xcb_xfixes_get_cursor_image_reply(connection_.get(), *pointer, nullptr), &std::free);
      if (image && pixels && !error) draw_pointer(*image, pixels);
    }
    if (error) {
      const int code = error->error_code;
      std::free(error);
      return std::unexpected(std::string("the X server refused the picture (error ") + std::to_string(code) + ")");
    }
    // In shared mode pixels is set whether or not an answer came, so the reply has to be tested as
    // well.
    if (!keep || !pixels) return std::unexpected(std::string("the connection to the X server was lost"));
    ScreenFrame frame{size_.width, size_.height, ScreenPixelLayout::bgrx, {}};
    if (size_.width == width_ && size_.height == height_) {
      if (!shm_) {  // the reply dies with this call: keep a copy
        scaled_.assign(pixels, pixels + std::size_t(width_) * height_ * 4);
        frame.bytes = scaled_;
      } else {
        // No copy: the frame points into the segment, which the next capture overwrites.
        frame.bytes = std::span<const std::uint8_t>(pixels, std::size_t(width_) * height_ * 4);
      }
    } else {
      scale_pixels32(std::span<const std::uint8_t>(pixels, std::size_t(width_) * height_ * 4), width_, height_, scaled_,
                     size_.width, size_.height);
      frame.bytes = scaled_;
    }
    return frame;
  }

 private:
  // Every failure here returns with shm_ still null, so next_frame falls back to GetImage
  // requests.
  void attach_shared_memory() {
    xcb_connection_t* c = connection_.get();
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_shm_id);
    if (!ext || !ext->present) return;
    const std::size_t bytes = std::size_t(width_) * height_ * 4;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return;
    void* p = shmat(id, nullptr, 0);  // writable: the pointer is drawn into the picture
    const xcb_shm_seg_t seg = xcb_generate_id(c);
    // The checked request waits for the server's verdict, so the server has attached or refused
    // before the segment is marked for removal.
    xcb_generic_error_t* error = p == reinterpret_cast<void*>(-1)
                                     ? nullptr
                                     : xcb_request_check(c, xcb_shm_attach_checked(c, seg, std::uint32_t(id), 0));
    shmctl(id, IPC_RMID, nullptr);  // freed once both sides have let go
    if (p == reinterpret_cast<void*>(-1)) return;
    if (error) {
      std::free(error);
      shmdt(p);
      return;
    }
    // Set together and only after both sides have attached, so the destructor detaches nothing
    // that was never attached.
    shm_ = static_cast<std::uint8_t*>(p);
    segment_ = seg;
  }

  bool has_xfixes() {
    xcb_connection_t* c = connection_.get();
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!ext || !ext->present) return false;
    // XFIXES expects a client to negotiate the version before its other requests, so this exchange
    // is needed beyond the check of the answer.
    Reply<xcb_xfixes_query_version_reply_t> version(
        xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 4, 0), nullptr), &std::free);
    return version && version->major_version >= 1;
  }

  // Blends the cursor image (premultiplied ARGB) over the picture (B, G, R, X words).
  void draw_pointer(const xcb_xfixes_get_cursor_image_reply_t& image, std::uint8_t* pixels) const {
    const std::uint32_t* src = xcb_xfixes_get_cursor_image_cursor_image(&image);
    // The reported position is that of the hot spot: x = 100 with xhot = 4 puts the left edge at
    // 96. Near the screen's border the corner can be negative, so each row and column is clipped
    // below.
    const int left = image.x - image.xhot, top = image.y - image.yhot;
    auto* dst = reinterpret_cast<std::uint32_t*>(pixels);
    for (int cy = 0; cy < image.height; ++cy) {
      const int y = top + cy;
      if (y < 0 || y >= int(height_)) continue;
      for (int cx = 0; cx < image.width; ++cx) {
        const int x = left + cx;
        if (x < 0 || x >= int(width_)) continue;
        const std::uint32_t s = src[cy * image.width + cx];
        const std::uint32_t a = s >> 24;
        if (a == 0) continue;
        std::uint32_t& d = dst[std::size_t(y) * width_ + x];
        std::uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
          // The cursor colour already contains its alpha, so only the picture is weighted; adding
          // 127 rounds the division. With a = 128, a cursor value of 64 over 200 gives 64 + 100 =
          // 164. The cap keeps a colour brighter than its alpha from spilling into the next
          // channel.
          const std::uint32_t c = ((s >> shift) & 0xFF) + (((d >> shift) & 0xFF) * (255 - a) + 127) / 255;
          out |= std::min<std::uint32_t>(c, 255) << shift;
        }
        d = out;
      }
    }
  }

  // Also keeps alive the setup data that screen_ points into.
  Connection connection_;
  xcb_screen_t* screen_;
  std::chrono::steady_clock::duration interval_;
  std::chrono::steady_clock::time_point next_;
  std::uint32_t width_ = 0, height_ = 0;
  CaptureSize size_;
  // Holds the scaled picture, or a plain copy when a GetImage picture needs no scaling.
  std::vector<std::uint8_t> scaled_;
  std::uint8_t* shm_ = nullptr;
  xcb_shm_seg_t segment_ = 0;
  bool cursor_ = false;
};

// Each check opens and closes a connection of its own, so the answer reflects the display at that
// moment; build opens another, which the capture then owns.
class X11Library final : public ScreenLibrary {
 public:
  explicit X11Library(X11Options options) : options_(options) {}
  bool supported() override { return reachable(); }
  bool preflight_access() override { return reachable(); }
  bool request_access() override { return reachable(); }

  std::expected<std::unique_ptr<ScreenCapture>, ScreenBuildError> build(const ScreenCaptureConfig& config) override {
    xcb_screen_t* screen = nullptr;
    Connection c = open_display(&screen);
    if (!c) return std::unexpected(ScreenBuildError::permission_missing);  // the display went away since the check
    // A side of 1 pixel would be rounded down to an output size of 0.
    if (!is_bgrx(c.get(), screen) || screen->width_in_pixels < 2 || screen->height_in_pixels < 2)
      return std::unexpected(ScreenBuildError::not_supported);
    // Moving the Connection hands over the pointer alone, so screen stays valid inside the
    // capture.
    return std::make_unique<X11Capture>(std::move(c), screen, config.max_fps, options_.shared_memory,
                                        config.show_cursor);
  }

 private:
  static bool reachable() {
    xcb_screen_t* screen = nullptr;
    return open_display(&screen) != nullptr;
  }
  X11Options options_;
};

}  // namespace

std::shared_ptr<ScreenLibrary> make_x11_screen_library(X11Options options) {
  return std::make_shared<X11Library>(options);
}

}  // namespace platform
