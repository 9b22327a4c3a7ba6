#pragma once
// Owners for GObject and GLib handles: no bare unref in control flow.
#include <glib-object.h>

#include <memory>

struct GObjectUnref {
  void operator()(gpointer p) const {
    if (p) g_object_unref(p);
  }
};
template <class T>
using GPtr = std::unique_ptr<T, GObjectUnref>;

// Takes a new reference to `p` (for objects we do not own yet).
template <class T>
GPtr<T> g_ref(T* p) {
  return GPtr<T>(p ? static_cast<T*>(g_object_ref(p)) : nullptr);
}
