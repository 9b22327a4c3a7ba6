#pragma once
// One open SQLite file: migrations at open, then one statement per call with
// bound parameters only. Errors are SQLite's own messages.
#include <sqlite3.h>

#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "framework/json.hpp"
#include "framework/plugins/sql_plugin.hpp"

class SqliteDatabase {
 public:
  // Opens `file` (created when missing) and applies, in version order, each of
  // `migrations` not yet recorded in the file, each in its own transaction.
  // From then on a statement still running after `statement_limit` is stopped
  // and answers an error.
  static std::expected<std::unique_ptr<SqliteDatabase>, std::string> open(
      const std::filesystem::path& file, std::span<const Migration> migrations,
      std::chrono::milliseconds statement_limit = std::chrono::milliseconds{2000});

  // Runs one statement; answers [rowsAffected, lastInsertId].
  std::expected<Json, std::string> execute(std::string_view query, const Json& values);
  // Runs one statement; answers its rows as objects (column name → value).
  std::expected<Json, std::string> select(std::string_view query, const Json& values);

  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

 private:
  struct Close {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  };
  using Clock = std::chrono::steady_clock;
  explicit SqliteDatabase(sqlite3* db) : db_(db) {}
  std::expected<void, std::string> migrate(std::span<const Migration> migrations);
  std::expected<void, std::string> exec(const char* sql);
  // Starts the clock of one statement; `step_error` names the stop when it came from it.
  void start_statement() { deadline_ = Clock::now() + statement_limit_; }
  std::string step_error(int rc) const;
  static int past_deadline(void* self);

  std::unique_ptr<sqlite3, Close> db_;
  std::chrono::milliseconds statement_limit_{0};
  Clock::time_point deadline_ = Clock::time_point::max();
};

// `text` as valid UTF-8: each malformed byte becomes U+FFFD.
std::string valid_utf8(std::string_view text);
