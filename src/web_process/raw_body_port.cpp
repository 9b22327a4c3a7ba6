/*
 * Gives the page a function that passes a byte array to the shell without turning it into text,
 * and answers through a promise. When a main frame's window is made, the function is bound to it
 * together with the page's id. A call checks its arguments, copies the bytes into a sealed memory
 * file and sends the descriptor to the view as a user message. The shell's reply arrives later and
 * settles the promise. Until then a heap record keeps the promise's two functions alive.
 */
#include "web_process/raw_body_port.hpp"

#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <string>

#include "framework/sealed_body.hpp"

namespace raw_body_port {
namespace {

// Set once by install and read by execute, which has just a page id and needs the extension to
// find the page.
WebKitWebExtension* the_extension = nullptr;

// One call in flight: the promise's two ends and what the executor was given.
struct Call {
  guint64 page_id;
  JSCValue* command;
  JSCValue* headers;
  JSCValue* bytes;
};

// Holds one reference to each function from the send until replied releases both and deletes the
// record.
struct Pending {
  JSCValue* resolve;
  JSCValue* reject;
};

// The call returns a new reference even though its result is of no use, so it is released here.
void settle(JSCValue* with, const char* text) {
  JSCValue* ignored = jsc_value_function_call(with, G_TYPE_STRING, text, G_TYPE_NONE);
  if (ignored) g_object_unref(ignored);
}

// Runs when the send completes, for success and failure alike, and settles exactly one end:
// resolve for an ok reply, reject for a refusal, a send error or a reply of another type.
void replied(GObject* source, GAsyncResult* result, gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  g_autoptr(GError) error = nullptr;
  g_autoptr(WebKitUserMessage) reply =
      webkit_web_page_send_message_to_view_finish(WEBKIT_WEB_PAGE(source), result, &error);
  GVariant* parameters = reply ? webkit_user_message_get_parameters(reply) : nullptr;
  // The type is checked first because g_variant_get requires a matching format. The "&s" text is
  // borrowed from the reply, so it must be used before the reply is released.
  if (parameters && g_variant_is_of_type(parameters, G_VARIANT_TYPE(kSealedBodyReply.data()))) {
    gboolean ok = FALSE;
    const char* text = nullptr;
    g_variant_get(parameters, "(b&s)", &ok, &text);
    settle(ok ? pending->resolve : pending->reject, text);
  } else {
    settle(pending->reject, error ? error->message : "the desktop shell did not answer the raw body");
  }
  g_object_unref(pending->resolve);
  g_object_unref(pending->reject);
  delete pending;
}

// Looks the page up by id, so a page that has closed gives a rejection and not a stale pointer.
// Failures before the send reject straight away, with no Pending record made.
void execute(JSCValue* resolve, JSCValue* reject, gpointer data) {
  const auto* call = static_cast<const Call*>(data);
  WebKitWebPage* page = webkit_web_extension_get_page(the_extension, call->page_id);
  if (!page) return settle(reject, "the page is gone");
  if (!jsc_value_is_string(call->command) || !jsc_value_is_string(call->headers) ||
      !jsc_value_is_typed_array(call->bytes) || jsc_value_typed_array_get_type(call->bytes) != JSC_TYPED_ARRAY_UINT8)
    return settle(reject, "a raw body is sent as (command, headers JSON, Uint8Array)");
  // The bytes stay where the page has them until the one copy into the memory file.
  gsize size = 0;
  const void* bytes = jsc_value_typed_array_get_data(call->bytes, &size);
  auto fd = make_sealed_body(bytes, size);
  if (!fd) return settle(reject, fd.error().c_str());
  g_autofree char* command = jsc_value_to_string(call->command);
  g_autofree char* headers = jsc_value_to_string(call->headers);
  const char* uri = webkit_web_page_get_uri(page);
  // The new variant is floating and the message takes it over, so it is not released here.
  GVariant* parameters =
      g_variant_new(kSealedBodyParameters.data(), command, headers, uri ? uri : "", static_cast<guint64>(size));
  // The list owns the descriptor from here; the message carries a duplicate to the shell.
  g_autoptr(GUnixFDList) fds = g_unix_fd_list_new_from_array(&*fd, 1);
  WebKitUserMessage* message = webkit_user_message_new_with_fd_list(kSealedBodyMessage.data(), parameters, fds);
  // The reply comes after this executor has returned, so both functions need references of their
  // own.
  auto* pending = new Pending{JSC_VALUE(g_object_ref(resolve)), JSC_VALUE(g_object_ref(reject))};
  webkit_web_page_send_message_to_view(page, message, nullptr, replied, pending);
}

JSCValue* send_raw_body(JSCValue* command, JSCValue* headers, JSCValue* bytes, gpointer page_id) {
  // A promise runs its executor before the constructor returns, so this can live on the stack;
  // execute must not keep the pointer.
  Call call{GPOINTER_TO_SIZE(page_id), command, headers, bytes};
  return jsc_value_new_promise(jsc_value_get_context(command), execute, &call);
}

void on_window_object_cleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
  // The bridge lives in the top frame only.
  if (!webkit_frame_is_main_frame(frame)) return;
  g_autoptr(JSCContext) context = webkit_frame_get_js_context_for_script_world(frame, world);
  // The page id travels inside the user-data pointer and send_raw_body turns it back into a
  // number, so there is nothing to free and no destroy callback.
  g_autoptr(JSCValue) function = jsc_value_new_function(
      context, kSealedBodyFunction.data(), G_CALLBACK(send_raw_body), GSIZE_TO_POINTER(webkit_web_page_get_id(page)),
      nullptr, JSC_TYPE_VALUE, 3, JSC_TYPE_VALUE, JSC_TYPE_VALUE, JSC_TYPE_VALUE);
  jsc_context_set_value(context, kSealedBodyFunction.data(), function);
}

}  // namespace

void install(WebKitWebExtension* extension) {
  the_extension = extension;
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(on_window_object_cleared),
                   nullptr);
}

}  // namespace raw_body_port
