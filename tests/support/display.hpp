#pragma once
// Whether GTK can open the display the test harness starts; tests that need one skip without it
// (see service_missing.hpp).
#include <gtk/gtk.h>

#include <cstdlib>

namespace zo_test {

inline bool have_display() {
  static const bool ok = std::getenv("DISPLAY") && gtk_init_check(nullptr, nullptr);
  return ok;
}

}  // namespace zo_test
