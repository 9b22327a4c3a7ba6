/*
 * Answers the update commands: a check fetches a manifest and keeps a suitable update as an offer
 * under a numeric id, a download streams its package into a staged file while verifying the
 * signature, and an install puts that file over the executable. Arguments are read on the calling
 * thread and the rest is posted to the Soup worker, which alone touches the offers, so they need
 * no lock. Both kinds of request go through start_get and read_next, with a Transfer carrying
 * their callbacks. The order is check, download, install; download_and_install joins the last two.
 */
#include "updater_plugin.hpp"

#include <atomic>
#include <optional>
#include <unordered_map>

#include "framework/command_args.hpp"
#include "framework/text.hpp"
#include "framework/updater/executable_swap.hpp"
#include "framework/updater/minisign.hpp"
#include "framework/updater/update_manifest.hpp"

namespace {

constexpr gsize kPiece = 64 * 1024;
// Caps the manifest held in memory at 1,048,576 bytes.
constexpr std::size_t kManifestLimit = 1 << 20;

using Outcome = std::expected<void, std::string>;

// One GET on the worker: head, then the body piece by piece.
struct Transfer {
  GPtr<SoupMessage> message;
  GPtr<GInputStream> stream;
  std::function<Outcome(const Transfer&)> on_head;
  std::function<Outcome(std::span<const std::uint8_t>)> on_piece;
  // Runs once, at the first failure or at the end of the body; the Transfer is freed right after.
  std::function<void(Outcome)> on_done;
};

// Whether the message, after any redirects, still speaks HTTPS.
bool final_address_is_https(SoupMessage* message) {
  // libsoup updates the message's URI on a redirect, so this is the last address and not the one
  // first asked for. The string belongs to the caller and has to be freed.
  char* final_url = g_uri_to_string(soup_message_get_uri(message));
  bool https = std::string_view(final_url).starts_with("https://");
  g_free(final_url);
  return https;
}

// Reads one piece and schedules itself again from the callback, so pieces arrive in order and one
// at a time. Ownership of the Transfer passes through the raw callback pointer and is taken back
// at the top of the callback, which frees it on every return that does not hand it on.
void read_next(std::unique_ptr<Transfer> t) {
  auto* raw = t.release();
  g_input_stream_read_bytes_async(
      raw->stream.get(), kPiece, G_PRIORITY_DEFAULT, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Transfer> t(static_cast<Transfer*>(data));
        GError* error = nullptr;
        GBytes* bytes = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &error);
        if (!bytes) {
          std::string why = concat("the update download broke off: ", error->message);
          g_clear_error(&error);
          return t->on_done(std::unexpected(why));
        }
        gsize n = 0;
        auto* p = static_cast<const std::uint8_t*>(g_bytes_get_data(bytes, &n));
        // An empty piece marks the end of the stream, whereas a null one above is an error;
        // on_piece never sees the empty one.
        Outcome ok = n ? t->on_piece({p, n}) : Outcome{};
        // Released only now because the span given to on_piece points into these bytes.
        g_bytes_unref(bytes);
        if (!ok) return t->on_done(ok);
        if (n == 0) return t->on_done({});
        read_next(std::move(t));
      },
      raw);
}

void start_get(SoupSession* session, const std::string& url, std::unique_ptr<Transfer> t) {
  t->message.reset(soup_message_new("GET", url.c_str()));
  // libsoup returns null for an address it cannot parse. on_done then runs inside start_get,
  // before it returns.
  if (!t->message) return t->on_done(std::unexpected(concat("invalid update address: ", url)));
  auto* raw = t.release();
  soup_session_send_async(
      session, raw->message.get(), G_PRIORITY_DEFAULT, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Transfer> t(static_cast<Transfer*>(data));
        GError* error = nullptr;
        t->stream.reset(soup_session_send_finish(SOUP_SESSION(source), result, &error));
        if (!t->stream) {
          std::string why = concat("the update server cannot be reached: ", error->message);
          g_clear_error(&error);
          return t->on_done(std::unexpected(why));
        }
        // The head is judged before any read, so a refused status or address costs no body.
        if (auto ok = t->on_head(*t); !ok) return t->on_done(ok);
        read_next(std::move(t));
      },
      raw);
}

struct Offer {
  UpdateOffer update;
  // Set only once the signature has been verified, so its presence is what allows an install.
  std::optional<StagedFile> staged;
  // True while a download runs. It blocks a second download or an install of this offer and keeps
  // a new check from removing it.
  bool busy = false;
};

class UpdaterPlugin final : public Plugin {
 public:
  explicit UpdaterPlugin(UpdaterSettings settings)
      : settings_(std::move(settings)), worker_(std::make_unique<SoupWorker>(settings_.network)) {}
  // Stops the worker while the other members still exist, since its tasks and callbacks use them.
  ~UpdaterPlugin() override { worker_->stop(); }

  std::string_view name() const override { return "updater"; }

  bool invoke(AppHandle& app, std::string_view command, Invocation& call, const CommandScopes&,
              Responder respond) override {
    if (command == "check") {
      worker_->post([this, respond] { check(respond); });
      return true;
    }
    // "download_and_install" sets both flags. A name that sets neither returns false without an
    // answer.
    bool download = command == "download" || command == "download_and_install";
    bool install = command == "install" || command == "download_and_install";
    if (!download && !install) return false;
    CommandArgs args(call);
    // Read before posting, because the call is only borrowed from the caller and the task runs
    // later.
    auto rid = args.u32("rid");
    if (!rid) {
      respond(std::unexpected(rid.error()));
      return true;
    }
    worker_->post([this, &app, rid = *rid, download, install, respond] {
      auto it = offers_.find(rid);
      if (it == offers_.end()) return respond(std::unexpected(concat("resource id ", rid, " is invalid")));
      if (it->second.busy) return respond(std::unexpected(std::string("the update is already being downloaded")));
      if (!download) return respond(install_offer(it->second));
      fetch_package(app, rid, [this, rid, install, respond](Outcome ok) {
        // Looked up afresh, since a check during the download may add an offer and rehash the map,
        // which invalidates iterators.
        auto it = offers_.find(rid);
        if (!ok || !install || it == offers_.end())
          return respond(ok ? CommandResult(Json()) : std::unexpected(ok.error()));
        respond(install_offer(it->second));
      });
    });
    return true;
  }

 private:
  std::expected<std::filesystem::path, std::string> executable() const {
    // A configured path takes precedence over the running program.
    if (!settings_.executable.empty()) return settings_.executable;
    return running_executable();
  }

  // Worker thread from here on.

  void check(Responder respond) {
    if (!settings_.endpoint.starts_with("https://"))
      return respond(std::unexpected(std::string("the update endpoint must use HTTPS")));
    // Shared by two callbacks that run after check() has returned.
    auto body = std::make_shared<std::string>();
    auto t = std::make_unique<Transfer>();
    t->on_head = [](const Transfer& t) -> Outcome {
      auto status = soup_message_get_status(t.message.get());
      if (status != SOUP_STATUS_OK && status != SOUP_STATUS_NO_CONTENT)
        return std::unexpected(concat("the update server answered ", status));
      if (!final_address_is_https(t.message.get()))
        return std::unexpected(std::string("the update endpoint must use HTTPS"));
      return {};
    };
    t->on_piece = [body](std::span<const std::uint8_t> piece) -> Outcome {
      // Tested before appending, so the body never exceeds the limit: 1,040,000 bytes held plus a
      // piece of 10,000 is refused.
      if (body->size() + piece.size() > kManifestLimit)
        return std::unexpected(std::string("the update manifest is malformed: too large"));
      body->append(piece.begin(), piece.end());
      return {};
    };
    t->on_done = [this, body, respond](Outcome ok) {
      if (!ok) return respond(std::unexpected(ok.error()));
      if (body->empty()) return respond(Json());  // 204: nothing new
      auto manifest = parse_update_manifest(*body);
      if (!manifest) return respond(std::unexpected(manifest.error()));
      auto offer = choose_update(*manifest, settings_.current_version, settings_.target);
      if (!offer) return respond(std::unexpected(offer.error()));
      // An empty choice is no error: it answers null, just like an empty body.
      if (!*offer) return respond(Json());
      // Parsed only to report a malformed signature now and not at download time; fetch_package
      // parses it again for use.
      if (auto sig = parse_minisign_signature((*offer)->package.signature); !sig)
        return respond(std::unexpected(sig.error()));
      // Reached only when there is an update to offer, so a failed or empty check leaves earlier
      // offers in place.
      auto rid = next_rid_++;
      Json answer = {{"rid", rid},
                     {"currentVersion", settings_.current_version},
                     {"version", (*offer)->version},
                     {"date", (*offer)->pub_date ? Json(*(*offer)->pub_date) : Json()},
                     {"body", (*offer)->notes ? Json(*(*offer)->notes) : Json()}};
      // A new check replaces earlier offers (and their staged files) that are not downloading.
      std::erase_if(offers_, [](const auto& entry) { return !entry.second.busy; });
      // Moves the strings out of the offer, so the answer has to be built before this.
      offers_.try_emplace(rid, Offer{std::move(**offer), std::nullopt});
      respond(std::move(answer));
    };
    start_get(worker_->session(), settings_.endpoint, std::move(t));
  }

  // The id must exist, as the caller has checked. Each step that can fail locally comes before
  // busy is set, so an early return leaves the offer free and an earlier staged file intact.
  void fetch_package(AppHandle& app, std::uint32_t rid, std::function<void(Outcome)> done) {
    Offer& offer = offers_.at(rid);
    auto key = parse_minisign_public_key(settings_.public_key);
    if (!key) return done(std::unexpected(key.error()));
    auto signature = parse_minisign_signature(offer.update.package.signature);
    if (!signature) return done(std::unexpected(signature.error()));
    auto target = executable();
    if (!target) return done(std::unexpected(target.error()));
    auto staged = StagedFile::create_beside(*target);
    if (!staged) return done(std::unexpected(staged.error()));
    offer.staged.reset();
    offer.busy = true;

    struct Download {
      Download(StagedFile f, const MinisignPublicKey& k, MinisignSignature s)
          : file(std::move(f)), verifier(k, std::move(s)) {}
      StagedFile file;
      MinisignVerifier verifier;
    };
    // Shared because both the piece callback and the final one need the file and the verifier.
    auto d = std::make_shared<Download>(std::move(*staged), *key, std::move(*signature));
    auto t = std::make_unique<Transfer>();
    t->on_head = [&app, rid](const Transfer& t) -> Outcome {
      auto status = soup_message_get_status(t.message.get());
      if (status != SOUP_STATUS_OK)
        return std::unexpected(concat("the update download failed: the server answered ", status));
      if (!final_address_is_https(t.message.get()))
        return std::unexpected(std::string("the update download must use HTTPS"));
      // libsoup reports 0 when the length is unknown, which is sent as null.
      goffset length = soup_message_headers_get_content_length(soup_message_get_response_headers(t.message.get()));
      app.emit(kUpdaterProgressEvent,
               Json{{"rid", rid}, {"event", "Started"}, {"contentLength", length > 0 ? Json(length) : Json()}});
      return {};
    };
    t->on_piece = [&app, rid, d](std::span<const std::uint8_t> piece) -> Outcome {
      if (auto ok = d->file.write(piece); !ok) return ok;
      // The verifier sees the same bytes, in the same order, as the file.
      d->verifier.update(piece);
      app.emit(kUpdaterProgressEvent, Json{{"rid", rid}, {"event", "Progress"}, {"chunkLength", piece.size()}});
      return {};
    };
    t->on_done = [this, &app, rid, d, done](Outcome ok) {
      auto it = offers_.find(rid);
      // Cleared on failure too, so the download can be tried again.
      if (it != offers_.end()) it->second.busy = false;
      // The signature is judged only after a complete transfer, and its verdict replaces the
      // result. Until then the file is not part of the offer.
      if (ok) ok = d->verifier.finish();
      if (!ok || it == offers_.end()) {
        { StagedFile discarded(std::move(d->file)); }  // removed before the caller hears of it
        return done(ok);
      }
      it->second.staged.emplace(std::move(d->file));
      app.emit(kUpdaterProgressEvent, Json{{"rid", rid}, {"event", "Finished"}});
      done({});
    };
    start_get(worker_->session(), offer.update.package.url, std::move(t));
  }

  CommandResult install_offer(Offer& offer) {
    if (!offer.staged) return std::unexpected(std::string("the update has not been downloaded"));
    auto target = executable();
    if (!target) return std::unexpected(target.error());
    auto ok = offer.staged->install_over(*target);
    // Dropped whether or not the install worked, so another attempt needs a new download. The
    // earlier return for an unknown executable keeps it.
    offer.staged.reset();
    if (!ok) return std::unexpected(ok.error());
    return Json();
  }

  UpdaterSettings settings_;
  std::atomic<std::uint32_t> next_rid_{1};
  std::unordered_map<std::uint32_t, Offer> offers_;  // worker thread only
  // Declared last: it is built from settings_.network and so needs settings_ first.
  std::unique_ptr<SoupWorker> worker_;
};

}  // namespace

std::unique_ptr<Plugin> make_updater_plugin(UpdaterSettings settings) {
  return std::make_unique<UpdaterPlugin>(std::move(settings));
}
