#pragma once
#include <vector>

#include "framework/plugins/sql_plugin.hpp"

namespace app {

// The local database's schema, applied once per database file in version order.
std::vector<Migration> database_migrations();

}  // namespace app
