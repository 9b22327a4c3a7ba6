#pragma once
// The databases the SQL plug-in has loaded, keyed by URL ("sqlite:<file name>"),
// all kept in one directory. A URL whose file failed to open (or whose
// migrations failed) stays failed: every call on it answers that error, while
// other URLs keep working; loading it again retries.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/invocation.hpp"
#include "framework/plugins/sql_plugin.hpp"

class SqliteDatabase;

class SqlConnections {
 public:
  // `migrations` apply to the database `migrations_url` only.
  SqlConnections(std::filesystem::path directory, std::string migrations_url, std::vector<Migration> migrations);
  ~SqlConnections();

  CommandResult load(std::string_view url);                                                 // → the URL
  CommandResult execute(std::string_view url, std::string_view query, const Json& values);  // → [rows, id]
  CommandResult select(std::string_view url, std::string_view query, const Json& values);   // → [{…}, …]
  CommandResult close(std::optional<std::string_view> url);                                 // → true

 private:
  std::expected<SqliteDatabase*, std::string> loaded(std::string_view url);

  std::filesystem::path directory_;
  std::string migrations_url_;
  std::vector<Migration> migrations_;
  std::mutex mutex_;
  std::map<std::string, std::unique_ptr<SqliteDatabase>, std::less<>> open_;
  std::map<std::string, std::string, std::less<>> failed_;
};

// The file name a database URL names: "sqlite:" and a plain file name (no
// directory part, no "..", no ":"); an error text otherwise.
std::expected<std::string, std::string> database_file_name(std::string_view url);

// The plug-in over a chosen directory (tests); make_sql_plugin uses the
// application's configuration directory.
std::unique_ptr<Plugin> make_sql_plugin_in(std::filesystem::path directory, std::string database_url,
                                           std::vector<Migration> migrations, std::vector<std::string> preload);
