/*
 * Keeps one open database per URL and passes the page's statements to it. A URL is first checked
 * for form and against the allowed list, then `load` opens the file and files the result under
 * open or failed; the other calls look it up there. Each public call holds the one mutex from
 * lookup to answer, so a database cannot be closed while a statement runs on it.
 */
#include "sql_connections.hpp"

#include <glib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "framework/text.hpp"
#include "sql_database.hpp"

std::expected<std::string, std::string> database_file_name(std::string_view url) {
  constexpr std::string_view kScheme = "sqlite:";
  auto invalid = [&] { return std::unexpected(concat("invalid database url ", url, ": expected sqlite:<file name>")); };
  if (!url.starts_with(kScheme)) return invalid();
  auto name = url.substr(kScheme.size());
  // "sqlite:app.db" gives "app.db"; "sqlite:../app.db" fails on its slash. The explicit length 4
  // makes the NUL byte part of the forbidden set; without it the view would end before it.
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos)
    return invalid();
  return std::string(name);
}

SqlConnections::SqlConnections(std::filesystem::path directory, std::string migrations_url,
                               std::vector<Migration> migrations, std::vector<std::string> preload,
                               std::chrono::milliseconds statement_limit)
    : directory_(std::move(directory)),
      migrations_url_(std::move(migrations_url)),
      migrations_(std::move(migrations)),
      allowed_(std::move(preload)),
      statement_limit_(statement_limit) {
  allowed_.push_back(migrations_url_);
}

std::expected<std::string, std::string> SqlConnections::allowed_file(std::string_view url) const {
  auto name = database_file_name(url);
  if (!name) return name;
  // The whole URL must equal an allowed entry, character for character.
  if (std::ranges::find(allowed_, url) == allowed_.end())
    return std::unexpected(concat("database ", url, " is not available: the app's database is ", migrations_url_));
  return name;
}

// Defined here because the header only declares SqliteDatabase, and destroying the map's pointers
// needs the full type.
SqlConnections::~SqlConnections() = default;

CommandResult SqlConnections::load(std::string_view url) {
  std::lock_guard lock(mutex_);
  // Loading twice keeps the existing connection and runs no migration again.
  if (open_.contains(url)) return Json(url);
  auto name = allowed_file(url);
  if (!name) return std::unexpected(name.error());

  auto remember = [&](std::string error) {
    failed_.insert_or_assign(std::string(url), error);
    return std::unexpected(std::move(error));
  };
  if (g_mkdir_with_parents(directory_.c_str(), 0700) != 0)
    return remember(concat("cannot create the directory ", directory_.string(), ": ", std::strerror(errno)));
  std::span<const Migration> migrations;
  // Other databases are opened with an empty list.
  if (url == migrations_url_) migrations = migrations_;
  auto db = SqliteDatabase::open(directory_ / *name, migrations, statement_limit_);
  if (!db) return remember(db.error());
  // A retry that succeeds must clear the old error.
  if (auto it = failed_.find(url); it != failed_.end()) failed_.erase(it);
  open_.emplace(std::string(url), std::move(*db));
  return Json(url);
}

// Call with the mutex held: the pointer belongs to `open_` and dies when the URL is closed. The
// order picks the most telling error: a stored open failure, then a URL that is not allowed, then
// "not loaded".
std::expected<SqliteDatabase*, std::string> SqlConnections::loaded(std::string_view url) {
  if (auto it = open_.find(url); it != open_.end()) return it->second.get();
  if (auto it = failed_.find(url); it != failed_.end()) return std::unexpected(it->second);
  if (auto name = allowed_file(url); !name) return std::unexpected(name.error());
  return std::unexpected(concat("database ", url, " not loaded"));
}

CommandResult SqlConnections::execute(std::string_view url, std::string_view query, const Json& values) {
  std::lock_guard lock(mutex_);
  auto db = loaded(url);
  if (!db) return std::unexpected(db.error());
  return (*db)->execute(query, values);
}

CommandResult SqlConnections::select(std::string_view url, std::string_view query, const Json& values) {
  std::lock_guard lock(mutex_);
  auto db = loaded(url);
  if (!db) return std::unexpected(db.error());
  return (*db)->select(query, values);
}

CommandResult SqlConnections::close(std::optional<std::string_view> url) {
  std::lock_guard lock(mutex_);
  // Without a URL every database is closed, and this succeeds even when none is open; a named one
  // must be loaded. Stored failures stay.
  if (!url) {
    open_.clear();
    return true;
  }
  auto db = loaded(*url);
  if (!db) return std::unexpected(db.error());
  open_.erase(open_.find(*url));
  return true;
}
