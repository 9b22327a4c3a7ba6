// The page's peer connections: the "rtc-*" commands and the "rtc-event"
// event. Each connection has an id the shell gives out ("pc-<n>"); every
// event carries it. Closing a connection (or quitting) ends its media.
#include <cstdlib>
#include <map>
#include <mutex>
#include <string_view>

#include "framework/command_table.hpp"
#include "media/webrtc/peer_connection.hpp"
#include "media/webrtc/rtc_commands.hpp"
#include "platform/test_hooks.hpp"

namespace media::webrtc {

// With the synthetic camera on, a video track from "camera" is sent from the "test" source
// instead: video/camera/device 2 becomes video/test/device 0. Audio and video from other sources
// pass through unchanged.
TrackSource source_to_send(TrackSource requested, bool synthetic_camera) {
  if (synthetic_camera && requested.kind == "video" && requested.source == "camera") {
    requested.source = "test";
    requested.device = 0;
  }
  return requested;
}

RtcConnections::RtcConnections(std::unique_ptr<PeerConnectionFactory> factory) : factory_(std::move(factory)) {}

RtcConnections::~RtcConnections() {
  // The map is swapped out under the lock and the connections are closed after it is released. The
  // mutex is not recursive, so a close() that led back into find() or size() on this thread would
  // otherwise deadlock.
  std::map<std::string, std::shared_ptr<PeerConnection>> all;
  {
    std::lock_guard lock(mutex_);
    all.swap(connections_);
  }
  for (auto& [id, pc] : all) pc->close();
}

std::expected<std::string, std::string> RtcConnections::create(AppHandle& app, const Configuration& config) {
  std::string id;
  {
    std::lock_guard lock(mutex_);
    // The first id is "pc-1". The number is used up even when the factory then fails, so an id is
    // not given out twice. It has to exist before the connection does, because the event callback
    // below captures it.
    id = "pc-" + std::to_string(++next_);
  }
  // The callback keeps a reference to `app`, not a copy, so the handle must outlive the
  // connection's events. The lock is not held while the factory runs; the connection can be found
  // by id only after the emplace below.
  auto made = factory_->create(config, [&app, id](std::string_view event, Json payload) {
    Json out = {{"id", id}, {"type", event}};
    // Payload fields are laid flat beside "id" and "type". They are copied last, so a payload key
    // with either name would replace the value set above.
    for (auto& [k, v] : payload.items()) out[k] = v;
    app.emit("rtc-event", std::move(out));
  });
  if (!made) return std::unexpected(made.error());
  std::lock_guard lock(mutex_);
  connections_.emplace(id, std::shared_ptr<PeerConnection>(std::move(*made)));
  return id;
}

// The caller gets its own share of the connection, so the object stays alive through the caller's
// work even if close() removes it from the map meanwhile. The id comes from the page and is cut to
// 40 characters in the error text.
std::expected<std::shared_ptr<PeerConnection>, std::string> RtcConnections::find(std::string_view id) {
  std::lock_guard lock(mutex_);
  auto it = connections_.find(std::string(id));
  if (it == connections_.end())
    return std::unexpected("No peer connection \"" + std::string(id).substr(0, 40) + "\" (it may be closed).");
  return it->second;
}

bool RtcConnections::close(std::string_view id) {
  std::shared_ptr<PeerConnection> pc;
  {
    std::lock_guard lock(mutex_);
    auto it = connections_.find(std::string(id));
    if (it == connections_.end()) return false;
    // The share is taken before the erase, which might otherwise destroy the connection under the
    // lock. From the erase on, find() fails for this id and a second close() returns false; the
    // connection itself is closed only after the lock is released.
    pc = it->second;
    connections_.erase(it);
  }
  pc->close();
  return true;
}

std::size_t RtcConnections::size() {
  std::lock_guard lock(mutex_);
  return connections_.size();
}

namespace {

// The camera commands use the synthetic camera under the same setting.
bool synthetic_camera() {
  // Worked out once, on the first call, so a later change to the environment has no effect.
  // Without test hooks the variable is not read at all.
  static const bool on = [] {
    if (!platform::kTestHooks) return false;
    const char* setting = std::getenv("ZENTROVA_ONE_CAMERA");
    return setting && std::string_view(setting).starts_with("synthetic");
  }();
  return on;
}

// Makes the connection table on first use, then reads it back from the app's state. The check and
// the creation are separate steps with no lock around them; the callers here are all commands
// registered for the main thread.
RtcConnections& connections(AppHandle& app) {
  if (auto* c = app.state().try_get<RtcConnections>()) return *c;
  app.state().manage(std::make_shared<RtcConnections>(make_gst_factory()));
  return *app.state().try_get<RtcConnections>();
}

// Used by both "rtc-create" and "rtc-set-configuration". An "iceServers" that is not a list is an
// error, but an unusable entry inside the list is skipped without one, so the result may hold
// fewer servers than the page gave.
std::expected<Configuration, std::string> configuration_of(const CommandArgs& a) {
  Configuration c;
  auto servers = a.optional_value("iceServers");
  if (!servers) return std::unexpected(servers.error());
  if (*servers) {
    if (!(*servers)->is_array()) return std::unexpected(std::string("\"iceServers\" is a list."));
    for (const auto& s : **servers) {
      // "urls" may be one string or a list; a single string is wrapped so that one loop handles
      // both. An entry that is no object, or has no "urls", yields null here and is passed over.
      Json urls = s.is_object() ? s.value("urls", Json()) : Json();
      if (urls.is_string()) urls = Json::array({urls});
      if (!urls.is_array()) continue;
      for (const auto& u : urls) {
        if (!u.is_string()) continue;
        std::string url = u;
        // STUN addresses are kept as given. A TURN address has the login written into it:
        // "turn:host:3478" with username "u" and credential "p" becomes "turn:u:p@host:3478",
        // where substr(5) drops the leading "turn:". Without both texts it is left out, and so is
        // any other scheme, "turns:" included.
        if (url.starts_with("stun:"))
          c.stun_urls.push_back(url);
        else if (url.starts_with("turn:") && s.value("username", Json()).is_string() &&
                 s.value("credential", Json()).is_string())
          c.turn_urls.push_back("turn:" + s["username"].get<std::string>() + ":" + s["credential"].get<std::string>() +
                                "@" + url.substr(5));
      }
    }
  }
  auto policy = a.optional_text("iceTransportPolicy");
  if (!policy) return std::unexpected(policy.error());
  // Only the exact text "relay" turns this on; a missing policy or any other text leaves it off.
  c.relay_only = *policy && **policy == "relay";
  return c;
}

using Async = std::function<void(std::shared_ptr<PeerConnection>, const CommandArgs&, Done)>;

// Registers a command that is answered later, through `done`. A missing or unknown id is answered
// at once and `body` does not run. The body receives a shared pointer, so it can keep the
// connection alive until its operation ends, and it must call `done` on each path or the page gets
// no answer.
void add_async(CommandTable& table, std::string_view name, Async body) {
  table.add_deferred(name, RunsOn::main_thread,
                     [body](AppHandle& app, const Invocation&, const CommandArgs& a, Responder respond) {
                       auto id = a.text("id");
                       if (!id) return respond(std::unexpected(id.error()));
                       auto pc = connections(app).find(*id);
                       if (!pc) return respond(std::unexpected(pc.error()));
                       body(*pc, a, [respond](std::expected<Json, std::string> r) { respond(std::move(r)); });
                     });
}

using Sync = std::function<CommandResult(PeerConnection&, const CommandArgs&)>;

// The counterpart of add_async() for commands whose return value is the answer. The local shared
// pointer keeps the connection alive during the call, so `body` must not store the reference it is
// given.
void add_sync(CommandTable& table, std::string_view name, Sync body) {
  table.add(name, RunsOn::main_thread,
            [body](AppHandle& app, const Invocation&, const CommandArgs& a) -> CommandResult {
              auto id = a.text("id");
              if (!id) return std::unexpected(id.error());
              auto pc = connections(app).find(*id);
              if (!pc) return std::unexpected(pc.error());
              return body(**pc, a);
            });
}

CommandResult void_result(std::expected<void, std::string> r) {
  if (!r) return std::unexpected(r.error());
  return Json(nullptr);
}

}  // namespace

void register_rtc_commands(CommandTable& table) {
  table.add("rtc-create", RunsOn::main_thread,
            [](AppHandle& app, const Invocation&, const CommandArgs& a) -> CommandResult {
              auto config = configuration_of(a);
              if (!config) return std::unexpected(config.error());
              // The configuration is parsed first, so a bad one uses up no id and makes no
              // connection.
              auto id = connections(app).create(app, *config);
              if (!id) return std::unexpected(id.error());
              return Json{{"id", *id}};
            });
  table.add("rtc-close", RunsOn::main_thread,
            [](AppHandle& app, const Invocation&, const CommandArgs& a) -> CommandResult {
              auto id = a.text("id");
              if (!id) return std::unexpected(id.error());
              // The result is dropped, so an unknown id is also answered with null, where the
              // commands made by add_async() and add_sync() report an error.
              connections(app).close(*id);  // closing twice is harmless
              return Json(nullptr);
            });
  add_async(table, "rtc-create-offer", [](auto pc, const CommandArgs& a, Done done) {
    auto restart = a.optional_boolean("iceRestart");
    if (!restart) return done(std::unexpected(restart.error()));
    pc->create_offer(restart->value_or(false), std::move(done));
  });
  add_async(table, "rtc-create-answer",
            [](auto pc, const CommandArgs&, Done done) { pc->create_answer(std::move(done)); });
  // One body serves both commands. `local` is captured by value because the loop variable is gone
  // by the time a command runs.
  for (bool local : {true, false})
    add_async(table, local ? "rtc-set-local-description" : "rtc-set-remote-description",
              [local](auto pc, const CommandArgs& a, Done done) {
                auto type = a.text("type");
                if (!type) return done(std::unexpected(type.error()));
                // The text may be left out: a "rollback" carries none, and check_sdp() accepts
                // that type before it looks at the text.
                auto sdp = a.optional_text("sdp");
                if (!sdp) return done(std::unexpected(sdp.error()));
                SessionDescription d{*type, sdp->value_or("")};
                if (local)
                  pc->set_local_description(std::move(d), std::move(done));
                else
                  pc->set_remote_description(std::move(d), std::move(done));
              });
  add_async(table, "rtc-get-stats", [](auto pc, const CommandArgs&, Done done) { pc->get_stats(std::move(done)); });
  add_sync(table, "rtc-add-ice-candidate", [](PeerConnection& pc, const CommandArgs& a) -> CommandResult {
    auto candidate = a.optional_text("candidate");
    if (!candidate) return std::unexpected(candidate.error());
    auto mid = a.optional_text("sdpMid");
    if (!mid) return std::unexpected(mid.error());
    auto index = a.optional_u64("sdpMLineIndex");
    if (!index) return std::unexpected(index.error());
    // The range is checked on the 64-bit value, before the cast. Narrowed first, 4294967296 would
    // turn into 0 and pass as the first media line. 1024 itself is still accepted.
    if (*index && **index > 1024) return std::unexpected(std::string("The ICE candidate is not valid."));
    IceCandidate c{candidate->value_or(""), *mid,
                   *index ? std::optional<unsigned>(static_cast<unsigned>(**index)) : std::nullopt};
    return void_result(pc.add_ice_candidate(c));
  });
  add_sync(table, "rtc-add-transceiver", [](PeerConnection& pc, const CommandArgs& a) -> CommandResult {
    auto kind = a.text("kind");
    if (!kind) return std::unexpected(kind.error());
    auto direction = a.optional_text("direction");
    if (!direction) return std::unexpected(direction.error());
    return pc.add_transceiver(*kind, direction->value_or("sendrecv"));
  });
  add_sync(table, "rtc-set-track", [](PeerConnection& pc, const CommandArgs& a) -> CommandResult {
    auto index = a.u32("index");
    if (!index) return std::unexpected(index.error());
    auto source = a.optional_text("source");
    if (!source) return std::unexpected(source.error());
    // No source means the track is taken off the transceiver. This comes before "kind" is read, so
    // the page need not send a kind to clear a track.
    if (!*source) return void_result(pc.set_track(*index, std::nullopt));
    auto kind = a.text("kind");
    if (!kind) return std::unexpected(kind.error());
    auto device = a.optional_u64("device");
    if (!device) return std::unexpected(device.error());
    // A missing device counts as 0. The mask keeps the low eight bits, so the number is within 0
    // to 255 and the cast loses nothing: 3 stays 3, 300 becomes 44.
    TrackSource wanted{*kind, **source, static_cast<unsigned>(device->value_or(0) & 0xff)};
    return void_result(pc.set_track(*index, source_to_send(std::move(wanted), synthetic_camera())));
  });
  add_sync(table, "rtc-set-direction", [](PeerConnection& pc, const CommandArgs& a) -> CommandResult {
    auto index = a.u32("index");
    if (!index) return std::unexpected(index.error());
    auto direction = a.text("direction");
    if (!direction) return std::unexpected(direction.error());
    return void_result(pc.set_direction(*index, *direction));
  });
  add_sync(table, "rtc-set-configuration", [](PeerConnection& pc, const CommandArgs& a) -> CommandResult {
    // The configuration is built afresh, not merged with the one from "rtc-create": if the page
    // leaves out "iceServers", empty server lists are passed on.
    auto config = configuration_of(a);
    if (!config) return std::unexpected(config.error());
    return void_result(pc.set_configuration(*config));
  });
  add_sync(table, "rtc-set-playback", [](PeerConnection& pc, const CommandArgs& a) -> CommandResult {
    auto track = a.text("trackId");
    if (!track) return std::unexpected(track.error());
    auto enabled = a.boolean("enabled");
    if (!enabled) return std::unexpected(enabled.error());
    return void_result(pc.set_playback(*track, *enabled));
  });
  add_sync(table, "rtc-transceivers",
           [](PeerConnection& pc, const CommandArgs&) -> CommandResult { return pc.transceivers(); });
}

}  // namespace media::webrtc
