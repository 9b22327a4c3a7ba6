/*
 * Copies the default table into the process environment; FALSE keeps values already set there.
 */
#include "javascript_engine.hpp"

#include <glib.h>

#include <string>

namespace javascript_engine {

void apply_defaults() {
  for (const auto& [name, value] : kDefaults) g_setenv(std::string(name).c_str(), std::string(value).c_str(), FALSE);
}

}  // namespace javascript_engine
