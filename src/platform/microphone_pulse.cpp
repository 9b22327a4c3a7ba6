// PulseAudio back-end of the audio capture layer. Every call into the server
// runs on a threaded main loop and every wait for it has a bound, so a stuck
// or missing server turns into an error text, never a hang.
#include <pulse/pulseaudio.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "framework/text.hpp"
#include "platform/microphone_host.hpp"
#include "platform/sample_splicer.hpp"

namespace platform {
namespace {

// Applies to each wait separately. Listing devices waits up to three times (connection, server
// data, source list), so it can take close to 9 seconds.
constexpr auto kServerTimeout = std::chrono::seconds(3);
// Delivery size asked of the server: 10 ms of audio.
constexpr std::uint32_t kFragmentMs = 10;

// A connection to the server on its own threaded main loop.
class PulseSession {
 public:
  static std::expected<std::unique_ptr<PulseSession>, std::string> connect() {
    // The object owns each handle as soon as it exists, so any early return below cleans up
    // through the destructor.
    std::unique_ptr<PulseSession> s(new PulseSession());
    s->loop_ = pa_threaded_mainloop_new();
    if (!s->loop_) return std::unexpected(std::string("PulseAudio main loop could not be created"));
    s->context_ = pa_context_new(pa_threaded_mainloop_get_api(s->loop_), "Zentrova One");
    if (!s->context_) return std::unexpected(std::string("PulseAudio context could not be created"));
    // Set before connecting, so that no state change is missed. The loop is not running yet, so no
    // lock is needed up to its start.
    pa_context_set_state_callback(s->context_, &PulseSession::on_context_state, s.get());
    // A missing server is reported as an error; the flag keeps the client library from launching
    // one.
    if (pa_context_connect(s->context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
      return std::unexpected(std::string(pa_strerror(pa_context_errno(s->context_))));
    if (pa_threaded_mainloop_start(s->loop_) < 0)
      return std::unexpected(std::string("PulseAudio main loop could not be started"));
    s->started_ = true;
    // Also ends when the connection has failed, so a refusal is reported at once and not after the
    // full timeout.
    const bool settled = s->wait([&] {
      auto st = pa_context_get_state(s->context_);
      return st == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(st);
    });
    std::string failure;
    {
      Locked lock(*s);
      // The state decides, not the wait: a connection that became ready just after the deadline
      // still counts as success.
      if (pa_context_get_state(s->context_) != PA_CONTEXT_READY)
        failure = settled ? pa_strerror(pa_context_errno(s->context_)) : "Timeout";
    }
    if (!failure.empty()) return std::unexpected(failure);
    return s;
  }

  ~PulseSession() {
    // Without a running loop there is no thread to lock out or stop. Disconnecting needs the lock,
    // but stopping must happen without it, since it waits for the loop thread, which may need the
    // lock to finish.
    if (started_) {
      pa_threaded_mainloop_lock(loop_);
      if (context_) pa_context_disconnect(context_);
      pa_threaded_mainloop_unlock(loop_);
      pa_threaded_mainloop_stop(loop_);
    }
    if (context_) pa_context_unref(context_);
    if (loop_) pa_threaded_mainloop_free(loop_);
  }

  // The loop thread holds this lock while it runs callbacks, so code inside a Locked scope never
  // overlaps with one.
  struct Locked {
    explicit Locked(PulseSession& s) : loop(s.loop_) { pa_threaded_mainloop_lock(loop); }
    ~Locked() { pa_threaded_mainloop_unlock(loop); }
    pa_threaded_mainloop* loop;
  };

  // Wakes waiters; called from main-loop callbacks.
  void notify() {
    {
      std::lock_guard lock(mutex_);
      // Counting notifications, and not just signalling, lets a waiter detect one that came before
      // it went to sleep.
      ++generation_;
    }
    changed_.notify_all();
  }
  // Waits (main-loop lock NOT held) until `done` holds, checked under the main-loop lock.
  template <class Pred>
  bool wait(Pred done) {
    // The deadline is fixed once, so frequent notifications cannot stretch the wait. Must not be
    // called from a loop callback: it would block the very thread it waits for.
    const auto deadline = std::chrono::steady_clock::now() + kServerTimeout;
    while (true) {
      std::uint64_t seen;
      {
        std::lock_guard lock(mutex_);
        // Must be read before `done` is tested. If `seen` is 7 and a callback raises the count to
        // 8 right after a failed test, the wait below returns at once; reading it later would lose
        // that wake-up.
        seen = generation_;
      }
      {
        Locked lock(*this);
        if (done()) return true;
      }
      // The two locks are never held together here. notify() takes this mutex while the loop lock
      // is held, so taking the loop lock under this mutex could deadlock.
      std::unique_lock lock(mutex_);
      if (!changed_.wait_until(lock, deadline, [&] { return generation_ != seen; })) return false;
    }
  }
  // Runs an operation made under the main-loop lock and waits for it to finish.
  template <class Start>
  std::expected<void, std::string> run(Start start) {
    pa_operation* op = nullptr;
    {
      Locked lock(*this);
      // `start` must pass a callback that calls notify(), otherwise the end of the operation would
      // go unseen until the deadline.
      op = start();
      if (!op) return std::unexpected(std::string(pa_strerror(pa_context_errno(context_))));
    }
    const bool finished = wait([&] { return pa_operation_get_state(op) != PA_OPERATION_RUNNING; });
    Locked lock(*this);
    // Cancelling keeps the callback from running later, when the data it points to, often on the
    // caller's stack, is gone.
    if (!finished) pa_operation_cancel(op);
    pa_operation_unref(op);
    if (!finished) return std::unexpected(std::string("Timeout"));
    return {};
  }

  pa_context* context() const { return context_; }
  pa_threaded_mainloop* loop() const { return loop_; }

 private:
  PulseSession() = default;
  static void on_context_state(pa_context*, void* self) { static_cast<PulseSession*>(self)->notify(); }

  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  bool started_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Guarded by `mutex_`, not by the main-loop lock.
  std::uint64_t generation_ = 0;
};

struct SourceInfo {
  std::string name;         // the server's name of the source
  std::string description;  // what people see
  pa_sample_spec spec{};
  bool monitor = false;
};

struct ServerView {
  std::vector<SourceInfo> sources;
  std::string default_source;
};

std::expected<ServerView, std::string> read_server(PulseSession& s) {
  ServerView view;
  // The library takes plain function pointers, so the lambdas cannot capture and reach their data
  // through this struct. It can live on the stack because run() returns only when the operation
  // has ended or been cancelled.
  struct Ctx {
    PulseSession* s;
    ServerView* view;
  } ctx{&s, &view};
  auto on_server = [](pa_context*, const pa_server_info* info, void* p) {
    auto* c = static_cast<Ctx*>(p);
    if (info && info->default_source_name) c->view->default_source = info->default_source_name;
    c->s->notify();
  };
  if (auto r = s.run([&] { return pa_context_get_server_info(s.context(), on_server, &ctx); }); !r)
    return std::unexpected(r.error());
  auto on_source = [](pa_context*, const pa_source_info* info, int eol, void* p) {
    auto* c = static_cast<Ctx*>(p);
    // Called once per source with eol 0, then once more with a nonzero eol for the end or an
    // error; that last call carries no source.
    if (eol == 0 && info) {
      SourceInfo si;
      // The strings belong to the library and are valid only during the callback, so they are
      // copied.
      si.name = info->name ? info->name : "";
      si.description = info->description ? info->description : "";
      si.spec = info->sample_spec;
      // A monitor source records what an output plays. It is marked here and left out by
      // input_devices().
      si.monitor = info->monitor_of_sink != PA_INVALID_INDEX;
      c->view->sources.push_back(std::move(si));
    }
    c->s->notify();
  };
  if (auto r = s.run([&] { return pa_context_get_source_info_list(s.context(), on_source, &ctx); }); !r)
    return std::unexpected(r.error());
  return view;
}

// One recording stream with a connection of its own. connect() must succeed before play(), and the
// user's callbacks run on the loop thread with the main-loop lock held.
class PulseStream final : public InputStream {
 public:
  PulseStream(std::unique_ptr<PulseSession> session, std::uint16_t channels, SampleCallback on_samples,
              StreamErrorCallback on_error)
      : session_(std::move(session)),
        channels_(channels),
        on_samples_(std::move(on_samples)),
        on_error_(std::move(on_error)) {}

  ~PulseStream() override {
    // Null when connect() was never called or could not create the stream; then only the session
    // has to end.
    if (stream_) {
      PulseSession::Locked lock(*session_);
      closing_ = true;
      // The callbacks are removed before disconnecting, since the disconnect itself changes the
      // state and would otherwise call on_state.
      pa_stream_set_read_callback(stream_, nullptr, nullptr);
      pa_stream_set_state_callback(stream_, nullptr, nullptr);
      pa_stream_disconnect(stream_);
      pa_stream_unref(stream_);
      stream_ = nullptr;
    }
    // Must be explicit: `session_` is declared first and would be destroyed last, leaving the loop
    // thread running while the callbacks and the splicer are already gone.
    session_.reset();  // stops the main loop: no callback runs after this
  }

  std::expected<void, std::string> connect(const std::string* source, std::uint32_t rate) {
    pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, rate, static_cast<std::uint8_t>(channels_)};
    if (!pa_sample_spec_valid(&spec)) return std::unexpected(std::string("Invalid audio sample format"));
    {
      PulseSession::Locked lock(*session_);
      stream_ = pa_stream_new(session_->context(), "Microphone", &spec, nullptr);
      if (!stream_) return std::unexpected(std::string(pa_strerror(pa_context_errno(session_->context()))));
      pa_stream_set_state_callback(stream_, &PulseStream::on_state, this);
      pa_stream_set_read_callback(stream_, &PulseStream::on_read, this);
      pa_buffer_attr attr;
      // All bits set means "let the server choose" in each field.
      std::memset(&attr, 0xff, sizeof attr);  // server defaults ...
      // For 48000 Hz stereo, 10 ms is 480 frames of 8 bytes, so 3840 bytes.
      attr.fragsize =
          static_cast<std::uint32_t>(pa_usec_to_bytes(kFragmentMs * 1000, &spec));  // ... but short deliveries
      // The stream starts paused, so no samples arrive before play(). A named source is pinned, so
      // that losing it ends the stream; without a name the server may move the stream to another
      // source.
      auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED |
                                                  (source ? PA_STREAM_DONT_MOVE : 0));
      if (pa_stream_connect_record(stream_, source ? source->c_str() : nullptr, &attr, flags) < 0)
        return std::unexpected(std::string(pa_strerror(pa_context_errno(session_->context()))));
    }
    const bool settled = session_->wait([&] {
      auto st = pa_stream_get_state(stream_);
      return st == PA_STREAM_READY || !PA_STREAM_IS_GOOD(st);
    });
    PulseSession::Locked lock(*session_);
    if (pa_stream_get_state(stream_) != PA_STREAM_READY)
      return std::unexpected(std::string(settled ? pa_strerror(pa_context_errno(session_->context())) : "Timeout"));
    // From here on a failure goes to `on_error_`; until now it was the return value of connect().
    // Set under the lock because on_state reads it on the loop thread.
    ready_ = true;
    return {};
  }

  std::expected<void, std::string> play() override {
    // The 0 means resume. The callback receives the session as its data, because waking the waiter
    // is all it has to do.
    auto r = session_->run([&] {
      return pa_stream_cork(
          stream_, 0, [](pa_stream*, int, void* p) { static_cast<PulseSession*>(p)->notify(); }, session_.get());
    });
    if (!r) return r;
    return {};
  }

 private:
  static void on_state(pa_stream* s, void* self) {
    auto* me = static_cast<PulseStream*>(self);
    // Comes first, so that a waiting connect() sees the change whether or not it is an error.
    me->session_->notify();
    auto st = pa_stream_get_state(s);
    if (me->ready_ && !me->closing_ && !me->lost_ && (st == PA_STREAM_FAILED || st == PA_STREAM_TERMINATED)) {
      // Set before the callback runs, so the error is reported once even if the callback throws.
      me->lost_ = true;  // the source went away (or the server did): stay quiet from now on
      try {
        me->on_error_(kDeviceLostText);
      } catch (...) {
      }
    }
  }

  static void on_read(pa_stream* s, std::size_t, void* self) {
    auto* me = static_cast<PulseStream*>(self);
    const void* data = nullptr;
    std::size_t bytes = 0;
    // Empties the queue in one go, as several fragments may be waiting.
    while (pa_stream_readable_size(s) > 0) {
      // Zero bytes means there is nothing to take, and then nothing may be dropped either. A null
      // pointer with a size is a gap in the recording, which still has to be dropped.
      if (pa_stream_peek(s, &data, &bytes) < 0 || bytes == 0) return;
      if (data && !me->lost_) {
        try {
          me->deliver(static_cast<const std::uint8_t*>(data), bytes);
        } catch (...) {
          // Nothing may unwind into the sound server's thread; this delivery is lost.
        }
      }
      // Reached after an exception and after a loss too; without it, the next peek would return
      // the same fragment again.
      pa_stream_drop(s);  // a hole (no data) is skipped
    }
  }

  // Hands over whole samples; a sample split between deliveries waits in `splicer_`.
  void deliver(const std::uint8_t* bytes, std::size_t size) {
    auto samples = splicer_.splice({bytes, size});
    // A delivery too small to complete a sample produces no call, so the receiver never gets an
    // empty span.
    if (!samples.empty()) on_samples_(samples);
  }

  std::unique_ptr<PulseSession> session_;
  pa_stream* stream_ = nullptr;
  std::uint16_t channels_;
  SampleCallback on_samples_;
  StreamErrorCallback on_error_;
  SampleSplicer splicer_;
  // These three flags need no atomics: they are read and written only with the main-loop lock
  // held.
  bool ready_ = false;
  bool closing_ = false;
  bool lost_ = false;
};

// Holds a copy of the source data from the time of listing and no connection, so the source may be
// gone by the time a stream is built.
class PulseDevice final : public AudioDevice {
 public:
  PulseDevice(SourceInfo info, bool follow_default) : info_(std::move(info)), follow_default_(follow_default) {}

  std::expected<std::string, std::string> name() const override {
    if (info_.description.empty()) return std::unexpected(std::string("the source has no description"));
    return info_.description;
  }

  std::expected<std::vector<InputConfigRange>, std::string> supported_input_configs() const override {
    // The server converts to any sample format; the source's own rate and
    // channel count are the ones that cost nothing.
    return std::vector<InputConfigRange>{{SampleFormat::f32, info_.spec.channels, info_.spec.rate, info_.spec.rate}};
  }

  std::expected<std::unique_ptr<InputStream>, std::string> build_input_stream(StreamConfig config,
                                                                              SampleCallback on_samples,
                                                                              StreamErrorCallback on_error) override {
    // Each stream gets a fresh session, which it then owns, so closing one stream does not disturb
    // another.
    auto session = PulseSession::connect();
    if (!session) return std::unexpected(session.error());
    auto stream =
        std::make_unique<PulseStream>(std::move(*session), config.channels, std::move(on_samples), std::move(on_error));
    // A null name asks the server for its default source at connect time, which may differ from
    // the one described in `info_`. On failure, `stream` goes out of scope and closes its session.
    if (auto r = stream->connect(follow_default_ ? nullptr : &info_.name, config.sample_rate); !r)
      return std::unexpected(r.error());
    return stream;
  }

 private:
  SourceInfo info_;
  bool follow_default_;
};

class PulseHost final : public AudioHost {
 public:
  std::expected<std::vector<std::shared_ptr<AudioDevice>>, std::string> input_devices() override {
    auto view = read();
    if (!view) return std::unexpected(view.error());
    std::vector<std::shared_ptr<AudioDevice>> out;
    for (auto& s : view->sources)
      if (!s.monitor) out.push_back(std::make_shared<PulseDevice>(s, false));
    return out;
  }

  std::shared_ptr<AudioDevice> default_input_device() override {
    auto view = read();
    // A server that cannot be reached and a server without a matching default both give nullptr;
    // the error text is lost here.
    if (!view) return nullptr;
    for (auto& s : view->sources)
      if (s.name == view->default_source) return std::make_shared<PulseDevice>(s, true);
    return nullptr;
  }

  std::string tag() const override { return "PULSEAUDIO"; }

 private:
  // Opens a connection for this one query and closes it on return, so each call sees the current
  // devices. The view holds its own copies and stays valid afterwards.
  static std::expected<ServerView, std::string> read() {
    auto session = PulseSession::connect();
    if (!session) return std::unexpected(concat("A backend-specific error has occurred: ", session.error()));
    auto view = read_server(**session);
    if (!view) return std::unexpected(concat("A backend-specific error has occurred: ", view.error()));
    return view;
  }
};

}  // namespace

std::shared_ptr<AudioHost> make_pulse_audio_host() { return std::make_shared<PulseHost>(); }

}  // namespace platform
