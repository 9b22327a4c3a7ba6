#pragma once
// The databases the SQL plug-in has loaded, keyed by URL ("sqlite:<file name>"),
// all kept in one directory. Only the configured databases (the one the
// migrations belong to and the preloaded ones) can be loaded: the page creates
// no other file. A URL whose file failed to open (or whose migrations failed)
// stays failed: every call on it answers that error, while other URLs keep
// working; loading it again retries.
#include <chrono>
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

// How long one of the page's statements may run before SQLite stops it: the
// statements run on the main thread, which a runaway query must not hold.
inline constexpr std::chrono::milliseconds kStatementTimeLimit{2000};

class SqlConnections {
 public:
  // `migrations` apply to the database `migrations_url` only; `migrations_url`
  // and the `preload` URLs are the only ones `load` opens.
  SqlConnections(std::filesystem::path directory, std::string migrations_url, std::vector<Migration> migrations,
                 std::vector<std::string> preload = {},
                 std::chrono::milliseconds statement_limit = kStatementTimeLimit);
  ~SqlConnections();

  CommandResult load(std::string_view url);                                                 // → the URL
  CommandResult execute(std::string_view url, std::string_view query, const Json& values);  // → [rows, id]
  CommandResult select(std::string_view url, std::string_view query, const Json& values);   // → [{…}, …]
  CommandResult close(std::optional<std::string_view> url);                                 // → true

 private:
  std::expected<SqliteDatabase*, std::string> loaded(std::string_view url);
  std::expected<std::string, std::string> allowed_file(std::string_view url) const;

  std::filesystem::path directory_;
  std::string migrations_url_;
  std::vector<Migration> migrations_;
  std::vector<std::string> allowed_;
  std::chrono::milliseconds statement_limit_;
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
                                           std::vector<Migration> migrations, std::vector<std::string> preload,
                                           std::chrono::milliseconds statement_limit = kStatementTimeLimit);
