// "download_file": runs on the asynchronous runtime. The save dialog is shown on
// the main thread; the transfer then streams on this worker, chunk by chunk,
// into a temporary file that replaces the chosen one only when complete.
#include <glib.h>

#include <chrono>
#include <future>
#include <vector>

#include "desktop/desktop_commands.hpp"
#include "desktop/desktop_services.hpp"
#include "desktop/file_names.hpp"
#include "desktop/http_stream.hpp"
#include "desktop/replacement_file.hpp"
#include "framework/command_args.hpp"
#include "framework/text.hpp"

namespace desktop {
namespace {

constexpr std::size_t kChunkSize = 64 * 1024;

std::expected<void, std::string> check_download_url(const std::string& url) {
  g_autoptr(GError) error = nullptr;
  g_autoptr(GUri) uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, &error);
  if (!uri) return std::unexpected(std::string(error->message));
  const char* scheme = g_uri_get_scheme(uri);
  if (g_ascii_strcasecmp(scheme, "http") != 0 && g_ascii_strcasecmp(scheme, "https") != 0)
    return std::unexpected(std::string("Download URL must use http or https"));
  const char* host = g_uri_get_host(uri);
  if (!host || !*host) return std::unexpected(std::string("empty host"));
  return {};
}

// Shows the save dialog on the main thread and waits here for the answer. Once
// Quit began the main loop may never run the dialog: the wait then ends as a cancel.
DialogAnswer ask_on_main_thread(AppHandle& app, std::shared_ptr<FileDialogs> dialogs, Downloads& downloads,
                                std::string name) {
  auto promise = std::make_shared<std::promise<DialogAnswer>>();
  auto answer = promise->get_future();
  // Only the posted task holds the promise: if it is dropped unrun, get() throws.
  app.post_to_main([promise = std::move(promise), dialogs = std::move(dialogs), name = std::move(name)] {
    try {
      promise->set_value(dialogs->save(name));
    } catch (...) {
      promise->set_exception(std::current_exception());
    }
  });
  while (answer.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
    if (downloads.quitting()) return std::nullopt;
  return answer.get();
}

CommandResult fetch_to(const std::string& url, const std::string& path, GCancellable* stop) {
  auto http = HttpStream::open(url, {}, stop);
  if (!http) return std::unexpected(http.error());
  if (http->status() < 200 || http->status() > 299)
    return std::unexpected(concat("Download failed (", http->status_line(), ")"));

  auto file = ReplacementFile::create(path);
  if (!file) return std::unexpected(file.error());
  std::vector<char> chunk(kChunkSize);
  for (;;) {
    auto n = http->read(chunk.data(), chunk.size());
    if (!n) return std::unexpected(n.error());
    if (*n == 0) break;
    if (auto w = file->write(chunk.data(), *n); !w) return std::unexpected(w.error());
  }
  if (auto c = file->commit(); !c) return std::unexpected(c.error());
  return Json(path_text(path));
}

CommandResult download(AppHandle& app, const Invocation& call) {
  CommandArgs args(call);
  auto url = args.text("url");
  if (!url) return std::unexpected(url.error());
  auto file_name = args.text("fileName");
  if (!file_name) return std::unexpected(file_name.error());

  if (auto checked = check_download_url(*url); !checked) return std::unexpected(checked.error());
  auto s = services(app);
  if (!s) return std::unexpected(s.error());
  auto chosen = ask_on_main_thread(app, (*s)->dialogs, *(*s)->downloads, usable_file_name(*file_name));
  if (!chosen) return std::unexpected(chosen.error());
  if (!*chosen) return nullptr;
  Downloads::Ticket ticket(*(*s)->downloads);
  return fetch_to(*url, **chosen, ticket.stop());
}

}  // namespace

void download_file(AppHandle& app, Invocation call, Responder respond) {
  try {
    respond(download(app, call));
  } catch (const std::exception& e) {
    respond(std::unexpected(concat("Download failed: ", e.what())));
  } catch (...) {
    respond(std::unexpected(std::string("Download failed")));
  }
}

}  // namespace desktop
