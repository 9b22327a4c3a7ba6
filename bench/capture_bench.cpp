// Capture benchmarks. Figures, not pass/fail:
//   CameraDecodeReencode640x480   one camera frame: MJPEG decode + JPEG re-encode at quality 75
//   ScreenFrameEncode1080p        one screen frame without X: 1920x1080 -> 1280x720, JPEG 60, frame text
//   ScreenCaptureSustained        the screen worker for 60 s on an Xvfb of its own at 1920x1080
//                                 (15 fps cap): fps, process CPU per frame, grab->emit latency
//   FfmpegX11grabSustained        ffmpeg -f x11grab on the same kind of display, same size, rate
//                                 and a matching MJPEG quality: fps and CPU per frame
// The two sustained runs need Xvfb (and ffmpeg) and are skipped without them.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <turbojpeg.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <numeric>
#include <random>
#include <thread>

#include "../tests/support/xvfb_server.hpp"
#include "media/camera_state.hpp"
#include "media/frame_text.hpp"
#include "screen_share/screen_share_commands.hpp"
#include "screen_share/screen_share_state.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Sums the CPU time of every thread in this process, so the capture worker is counted even though
// the benchmark thread sleeps through the run. The work of other processes, such as ffmpeg, is not
// included; that benchmark reads its child's usage through wait4 instead.
double process_cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// A webcam-like 640x480 MJPEG frame: smooth shading with noise, 4:2:2, quality 85.
std::vector<std::uint8_t> webcam_jpeg() {
  std::vector<std::uint8_t> rgb(640 * 480 * 3);
  // The fixed seed makes the noise, and so the JPEG, the same on each run, which keeps figures
  // comparable.
  std::mt19937 rng(7);
  for (std::size_t y = 0; y < 480; ++y)
    for (std::size_t x = 0; x < 640; ++x) {
      // The noise runs from -8 to 7, so the sums below need the clamp before they are narrowed to
      // a byte: at x = 0 a noise of -8 would wrap to 248, a bright speck in the dark edge. At x =
      // 639 the ramp gives 254, and 254 + 7 is held at 255.
      const int noise = int(rng() % 16) - 8;
      std::uint8_t* p = &rgb[(y * 640 + x) * 3];
      p[0] = std::uint8_t(std::clamp(int(x * 255 / 640) + noise, 0, 255));
      p[1] = std::uint8_t(std::clamp(int(y * 255 / 480) + noise, 0, 255));
      p[2] = std::uint8_t(std::clamp(int((x ^ y) & 0xFF) + noise, 0, 255));
    }
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // With a null buffer and size 0, TurboJPEG allocates the output itself, so it has to go back
  // through tjFree once the bytes are copied into the vector. The pitch of 0 means tightly packed
  // rows, here 640 * 3 = 1920 bytes.
  tjCompress2(tj, rgb.data(), 640, 0, 480, TJPF_RGB, &out, &size, TJSAMP_422, 85, 0);
  std::vector<std::uint8_t> jpeg(out, out + size);
  tjFree(out);
  tjDestroy(tj);
  return jpeg;
}

void CameraDecodeReencode640x480(benchmark::State& state) {
  // Built once before the loop, so making the test JPEG is not part of the timing.
  platform::CameraFrame frame{640, 480, platform::CameraPixelFormat::mjpeg, webcam_jpeg()};
  for (auto _ : state) {
    auto image = media::decode_camera_frame(frame);
    auto jpeg = media::encode_jpeg(image->pixels, image->width, image->height, media::PixelLayout::rgb,
                                   media::kCameraJpegQuality);
    benchmark::DoNotOptimize(jpeg);
  }
}
BENCHMARK(CameraDecodeReencode640x480)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

void ScreenFrameEncode1080p(benchmark::State& state) {
  std::vector<std::uint8_t> screen(1920 * 1080 * 4);
  std::mt19937 rng(3);
  // i / 4 is the pixel and % 1920 its column, so the ramp steps up once per 8 columns, from 0 to
  // 239. Byte 4000 belongs to pixel 1000 and gets 125 plus its noise. The four bytes of a pixel
  // share the ramp value but draw separate noise of 0 to 31, which gives the encoder some detail
  // to work on.
  for (std::size_t i = 0; i < screen.size(); ++i) screen[i] = std::uint8_t((i / 4 % 1920) / 8 + (rng() % 32));
  // Allocated once and overwritten by each iteration, so the loop does not pay for this buffer.
  std::vector<std::uint8_t> scaled(1280 * 720 * 4);
  for (auto _ : state) {
    platform::scale_pixels32(screen, 1920, 1080, scaled, 1280, 720);
    auto jpeg = media::encode_jpeg(scaled, 1280, 720, media::PixelLayout::bgrx, screen_share::kScreenJpegQuality);
    benchmark::DoNotOptimize(media::frame_text(*jpeg));
  }
}
BENCHMARK(ScreenFrameEncode1080p)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// Records when each frame leaves the capture, so that the emit can tell the latency.
class TimedLibrary : public platform::ScreenLibrary {
 public:
  explicit TimedLibrary(std::shared_ptr<platform::ScreenLibrary> inner) : inner_(std::move(inner)) {}
  bool supported() override { return inner_->supported(); }
  bool preflight_access() override { return inner_->preflight_access(); }
  bool request_access() override { return inner_->request_access(); }
  // A build error passes through unchanged; a successful capture is wrapped. The wrapper keeps a
  // plain pointer to this library, so the library must outlive each capture it builds.
  std::expected<std::unique_ptr<platform::ScreenCapture>, platform::ScreenBuildError> build(
      const platform::ScreenCaptureConfig& config) override {
    auto capture = inner_->build(config);
    if (!capture) return capture;
    return std::make_unique<Timed>(std::move(*capture), this);
  }
  // Hands out the oldest time stamp and removes it. Frames are paired with emits purely by order:
  // next_frame pushes at the back, emit takes from the front, and each stamp is used once. Returns
  // nullopt when no stamp is waiting.
  std::optional<Clock::time_point> pop_grab() {
    std::lock_guard lock(mutex_);
    if (grabs_.empty()) return std::nullopt;
    auto t = grabs_.front();
    grabs_.pop_front();
    return t;
  }

 private:
  class Timed : public platform::ScreenCapture {
   public:
    Timed(std::unique_ptr<platform::ScreenCapture> inner, TimedLibrary* owner)
        : inner_(std::move(inner)), owner_(owner) {}
    void start() override { inner_->start(); }
    void stop() override { inner_->stop(); }
    std::expected<platform::ScreenFrame, std::string> next_frame() override {
      // The inner grab runs before the lock is taken, so a slow or waiting grab does not block an
      // emit that calls pop_grab. The stamp is taken after the grab returns, so the reported
      // latency covers what follows it (scaling, encoding, building the text) and not the grab
      // itself.
      auto frame = inner_->next_frame();
      std::lock_guard lock(owner_->mutex_);
      owner_->grabs_.push_back(Clock::now());
      return frame;
    }
    std::unique_ptr<platform::ScreenCapture> inner_;
    // Not owned. As a nested class, Timed can reach the owner's private mutex and queue.
    TimedLibrary* owner_;
  };
  std::shared_ptr<platform::ScreenLibrary> inner_;
  std::mutex mutex_;
  std::deque<Clock::time_point> grabs_;
};

// Stands in for the application: it takes the emitted frames and turns them into latency samples
// and a byte total, with no window or main loop behind it.
class CountingApp : public AppHandle {
 public:
  explicit CountingApp(TimedLibrary* timing) : timing_(timing) {}
  void emit(std::string_view, Json payload) override {
    // Read before the lock, so waiting for the mutex does not add to the latency.
    const auto now = Clock::now();
    std::lock_guard lock(mutex_);
    // Takes the library's mutex while this object's mutex is held. next_frame takes only the
    // library's, so the two cannot deadlock; keep that order when adding locks.
    if (auto grab = timing_->pop_grab())
      latencies_ms.push_back(std::chrono::duration<double, std::milli>(now - *grab).count());
    // get_ref throws unless the payload is a JSON string, so this handle suits only events that
    // carry text.
    bytes += payload.get_ref<const std::string&>().size();
  }
  // Runs the function at once on the calling thread, since no main loop exists to post to.
  void post_to_main(std::function<void()> fn) override { fn(); }
  void spawn(std::function<void()> fn) override { std::thread(std::move(fn)).detach(); }
  WindowHandle* window(std::string_view) override { return nullptr; }
  StateRegistry& state() override { return registry_; }
  const PackageInfo& package() const override { return package_; }
  void exit(int) override {}

  // Guards latencies_ms and bytes, which the benchmark also reads directly after the run and must
  // therefore lock first.
  std::mutex mutex_;
  std::vector<double> latencies_ms;
  std::size_t bytes = 0;

 private:
  TimedLibrary* timing_;
  StateRegistry registry_;
  PackageInfo package_;
};

constexpr auto kRun = std::chrono::seconds(60);        // the screen worker: a minute, for the latency tail
constexpr auto kFfmpegRun = std::chrono::seconds(20);  // ffmpeg's steady state shows within this

void ScreenCaptureSustained(benchmark::State& state) {
  Xvfb server(1920, 1080);
  if (!server.running()) return state.SkipWithError("no Xvfb");
  DisplayScope scope(server.display());
  // Keeps one client connected for the whole run. By default an X server resets when its last
  // client leaves, which would lose the painted root window. Declared after the server, so it
  // disconnects before the server object is destroyed.
  std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> keeper(paint_root_pattern(), &xcb_disconnect);
  // The same object goes to both sides: the share state builds its capture from it and CountingApp
  // pops the stamps from it.
  auto timing = std::make_shared<TimedLibrary>(platform::make_x11_screen_library());
  for (auto _ : state) {
    CountingApp app(timing.get());
    screen_share::ScreenShareState capture(timing);
    // CPU and wall time are both read before the start, so the cost of starting the capture is
    // part of the averages.
    const double cpu0 = process_cpu_seconds();
    const auto t0 = Clock::now();
    if (!screen_share::start_screen_share(app, capture)) return state.SkipWithError("start failed");
    std::this_thread::sleep_for(kRun);
    // Fetched before the stop because it is reached through the worker held in capture.worker. The
    // shared pointer keeps it usable afterwards, so the worker's end can be awaited, for at most 5
    // seconds.
    std::shared_ptr<media::WorkerThread::Finish> finish = (**capture.worker.lock())->finish();
    screen_share::stop_screen_share(capture);
    finish->wait_for(std::chrono::seconds(5));
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = process_cpu_seconds() - cpu0;
    // Keeps a late emit from changing the samples while they are sorted and read.
    std::lock_guard lock(app.mutex_);
    auto& l = app.latencies_ms;
    // Counts the emits that found a matching grab, so this is frames delivered, not frames
    // grabbed.
    const double frames = double(l.size());
    std::sort(l.begin(), l.end());
    state.counters["fps"] = frames / seconds;
    state.counters["cpu_ms_per_frame"] = cpu * 1000 / frames;
    state.counters["cpu_percent"] = cpu * 100 / seconds;
    // Percentiles are read by index from the sorted samples. At the full 15 fps for 60 s there are
    // 900, so p50 is entry 450 and p95 is entry 855.
    state.counters["latency_p50_ms"] = l[l.size() / 2];
    state.counters["latency_p95_ms"] = l[l.size() * 95 / 100];
    state.counters["latency_max_ms"] = l.back();
    state.counters["kbytes_per_frame"] = double(app.bytes) * 3 / 4 / 1024 / frames;  // JPEG bytes (Base64 is 4/3)
  }
}
// One iteration, as a single run already lasts a minute and averages over its frames.
BENCHMARK(ScreenCaptureSustained)->Iterations(1)->Unit(benchmark::kSecond);

void FfmpegX11grabSustained(benchmark::State& state) {
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) return state.SkipWithError("no ffmpeg");
  Xvfb server(1920, 1080);
  if (!server.running()) return state.SkipWithError("no Xvfb");
  DisplayScope scope(server.display());
  std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> keeper(paint_root_pattern(), &xcb_disconnect);
  for (auto _ : state) {
    // libjpeg quality 60 scales the standard tables to 80 %; ffmpeg's MJPEG qscale 6 is the nearest match.
    const std::string seconds = std::to_string(kFfmpegRun.count());
    // The list must end with a null pointer for posix_spawnp. "-y" overwrites an output file left
    // from before instead of asking, and "-draw_mouse 0" leaves the pointer out of the picture.
    const char* argv[] = {"ffmpeg",
                          "-hide_banner",
                          "-loglevel",
                          "error",
                          "-nostats",
                          "-f",
                          "x11grab",
                          "-framerate",
                          "15",
                          "-video_size",
                          "1920x1080",
                          "-draw_mouse",
                          "0",
                          "-i",
                          server.display().c_str(),
                          "-t",
                          seconds.c_str(),
                          "-vf",
                          "scale=1280:720:flags=bilinear",
                          "-pix_fmt",
                          "yuvj420p",
                          "-c:v",
                          "mjpeg",
                          "-q:v",
                          "6",
                          "-f",
                          "mjpeg",
                          "-y",
                          "/tmp/zo_bench_ffmpeg.mjpeg",
                          nullptr};
    pid_t pid = -1;
    const auto t0 = Clock::now();
    if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
      return state.SkipWithError("ffmpeg did not start");
    int status = 0;
    rusage usage{};
    // Waits for ffmpeg and returns the user and system time of that child, which the process clock
    // used for the screen worker would not show.
    wait4(pid, &status, 0, &usage);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // Frames written: count the JPEG start markers of the output.
    std::FILE* f = std::fopen("/tmp/zo_bench_ffmpeg.mjpeg", "rb");
    std::size_t frames = 0, bytes = 0;
    // ch is an int so that EOF stays distinct from a 0xFF byte, and prev starts at -1 so the first
    // byte cannot complete a marker. A file starting FF D8 FF E0 counts one frame at its second
    // byte. Compressed JPEG data follows a literal FF with 00, so it does not produce false
    // markers.
    int prev = -1, ch;
    while (f && (ch = std::fgetc(f)) != EOF) {
      ++bytes;
      if (prev == 0xFF && ch == 0xD8) ++frames;
      prev = ch;
    }
    if (f) std::fclose(f);
    std::remove("/tmp/zo_bench_ffmpeg.mjpeg");
    // A missing or empty output ends here, before frames is used as a divisor.
    if (frames == 0) return state.SkipWithError("ffmpeg wrote no frames");
    // Divides by the recorded length given to "-t", so ffmpeg's start-up does not lower the rate:
    // 300 frames over 20 s give 15. The CPU percentage uses the measured wall time instead,
    // because the CPU time covers the child's whole life.
    state.counters["fps"] = double(frames) / double(kFfmpegRun.count());
    state.counters["cpu_ms_per_frame"] = cpu * 1000 / double(frames);
    state.counters["cpu_percent"] = cpu * 100 / wall;
    state.counters["kbytes_per_frame"] = double(bytes) / 1024 / double(frames);
  }
}
BENCHMARK(FfmpegX11grabSustained)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
