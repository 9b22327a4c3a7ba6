#pragma once
// The clipboard plug-in ("clipboard-manager"): the page may put text on the
// clipboard; it may not read it.
//   write_text {text} (or {data: {plainText: {text}}}) → null
//   clear → null
//   read_text, read_image, write_image, write_html → refused
#include <memory>
#include <string>

#include "framework/plugin.hpp"

class ClipboardBackend {
 public:
  virtual ~ClipboardBackend() = default;
  virtual void set_text(const std::string& text) = 0;  // main thread
};

std::shared_ptr<ClipboardBackend> make_gtk_clipboard();

std::unique_ptr<Plugin> make_clipboard_plugin(std::shared_ptr<ClipboardBackend> backend = make_gtk_clipboard());
