#pragma once
// The SQL plug-in ("sql"): load, execute, select, close on the configured SQLite
// databases in the application's configuration directory; bound parameters only,
// one statement per call, each stopped when it runs too long; registered
// migrations applied once per file at load.
#include <memory>
#include <string>
#include <vector>

#include "framework/plugin.hpp"

struct Migration {
  int version;
  std::string description;
  std::string sql;
};

// `preload`: database URLs ("sqlite:zentrova-one.db") opened when the plug-in
// initialises. `database_url` and these are the only databases the page can load.
std::unique_ptr<Plugin> make_sql_plugin(std::string database_url, std::vector<Migration> migrations,
                                        std::vector<std::string> preload);
