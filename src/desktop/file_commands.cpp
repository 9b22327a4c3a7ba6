// "save_blob" and "pick_file": the member chooses through the native dialogs,
// which block the main thread until they close.
#include "desktop/desktop_commands.hpp"
#include "desktop/desktop_services.hpp"
#include "desktop/file_names.hpp"
#include "desktop/replacement_file.hpp"

namespace desktop {

CommandResult save_blob(AppHandle& app, const Invocation& call) {
  // std::get below throws for a payload of another type, so a call without a raw body is turned
  // away first.
  if (!call.has_raw_body()) return std::unexpected(std::string("expected a raw body"));
  const auto& bytes = std::get<Bytes>(call.payload);
  // Stays empty when the header is absent; file_name_from_header then suggests "download".
  std::optional<std::string> header;
  if (auto it = call.headers.find("x-file-name"); it != call.headers.end()) header = it->second;

  auto s = services(app);
  if (!s) return std::unexpected(s.error());
  auto chosen = (*s)->dialogs->save(file_name_from_header(header));
  if (!chosen) return std::unexpected(chosen.error());
  if (!*chosen) return nullptr;
  const std::string& path = **chosen;

  // An early return from here on drops `file`, which deletes the temporary file and leaves an
  // existing file at the path as it was.
  auto file = ReplacementFile::create(path);
  if (!file) return std::unexpected(file.error());
  if (auto w = file->write(bytes.data(), bytes.size()); !w) return std::unexpected(w.error());
  if (auto c = file->commit(); !c) return std::unexpected(c.error());
  return Json(path_text(path));
}

CommandResult pick_file(AppHandle& app) {
  auto s = services(app);
  if (!s) return std::unexpected(s.error());
  // Unlike in save_blob, a failed dialog is not told apart from a cancelled one: both answer null.
  auto chosen = (*s)->dialogs->open();
  if (!chosen || !*chosen) return nullptr;  // cancelled, or not a file-system path
  return Json(path_text(**chosen));
}

}  // namespace desktop
