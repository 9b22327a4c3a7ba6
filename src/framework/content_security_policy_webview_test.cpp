// The served policy in the real web view: with the default (style nonces not
// announced) the page's own style element, style elements made at run time and
// style attributes all apply; announcing the nonce makes WebKit refuse run-time
// style elements, which the UI libraries create. Needs a display (skips without).
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include "support/display.hpp"
#include "support/service_missing.hpp"
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <string>

#include "framework/asset_server.hpp"
#include "framework/asset_table.hpp"
#include "framework/content_security_policy.hpp"

namespace {

// The policy travels in a meta element here (the asset server sends it as a
// header; "style-src" and "script-src" behave the same either way).
const std::string kPolicyPage = R"(<html><head>
<meta http-equiv="Content-Security-Policy" content="__POLICY__">
<style nonce="__ZO_STYLE_NONCE__">#own { color: rgb(1, 2, 3) }</style>
</head><body><div id="own"></div><div id="element"></div><div id="attribute"></div>
<script nonce="__ZO_SCRIPT_NONCE__">
  const s = document.createElement('style');
  s.textContent = '#element { color: rgb(4, 5, 6) }';
  document.head.appendChild(s);
  document.getElementById('attribute').setAttribute('style', 'color: rgb(7, 8, 9)');
  const c = (id) => getComputedStyle(document.getElementById(id)).color;
  setTimeout(() => { document.title = [c('own'), c('element'), c('attribute')].join('|'); }, 50);
</script></body></html>)";

struct OnePage {
  std::vector<std::uint8_t> blob;
  AssetRow row{"/index.html", 0, 0, kPolicyPage.size()};
  AssetTable table;
  OnePage() {
    blob.resize(BrotliEncoderMaxCompressedSize(kPolicyPage.size()) + 16);
    std::size_t n = blob.size();
    BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, kPolicyPage.size(),
                          reinterpret_cast<const std::uint8_t*>(kPolicyPage.data()), &n, blob.data());
    row.compressed_size = n;
    table.blob = blob.data();
    table.rows = {&row, 1};
  }
};

// Serves the page with `mode`, loads it and answers the three computed colours.
std::string colours_under(StyleNonces mode) {
  static OnePage page;
  auto served = serve_asset_from(page.table, "/", PolicySettings{{}, mode});
  std::string html(served.body.begin(), served.body.end());
  html.replace(html.find("__POLICY__"), 10, *served.content_security_policy);

  GtkWidget* window = gtk_offscreen_window_new();
  auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new());
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show_all(window);
  struct Wait {
    GMainLoop* loop;
    std::string title;
  } wait{g_main_loop_new(nullptr, FALSE), "timed out"};
  g_signal_connect(view, "notify::title", G_CALLBACK(+[](WebKitWebView* v, GParamSpec*, gpointer data) {
                     auto* w = static_cast<Wait*>(data);
                     const char* t = webkit_web_view_get_title(v);
                     if (t && *t) {
                       w->title = t;
                       g_main_loop_quit(w->loop);
                     }
                   }),
                   &wait);
  guint guard = g_timeout_add_seconds(
      30,
      +[](gpointer loop) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
      },
      wait.loop);
  webkit_web_view_load_html(view, html.c_str(), "http://localhost:1/");
  g_main_loop_run(wait.loop);
  if (wait.title != "timed out") g_source_remove(guard);
  gtk_widget_destroy(window);
  g_main_loop_unref(wait.loop);
  return wait.title;
}

using zo_test::have_display;

TEST(PolicyInWebView, DefaultFormKeepsRunTimeStylesWorking) {
  if (!have_display()) SERVICE_MISSING() << "no display";
  EXPECT_EQ(colours_under(StyleNonces::kOmit), "rgb(1, 2, 3)|rgb(4, 5, 6)|rgb(7, 8, 9)");
}

TEST(PolicyInWebView, AnnouncedStyleNonceRefusesRunTimeStyleElements) {
  if (!have_display()) SERVICE_MISSING() << "no display";
  auto got = colours_under(StyleNonces::kAnnounce);
  EXPECT_TRUE(got.starts_with("rgb(1, 2, 3)|rgb(0, 0, 0)|")) << got;
}

}  // namespace
