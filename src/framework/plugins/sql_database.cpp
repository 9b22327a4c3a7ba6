/*
 * Opens a SQLite file, brings its schema up to date, then locks the connection down for the page's
 * statements. The order in `open` matters: migrations run first, with no authorizer and no time
 * limit, and the restrictions come after them. Each page statement then sets a deadline, is
 * prepared, gets its values bound and is stepped to its end, while SQLite calls back to check the
 * deadline. Text and column names pass through a UTF-8 repair on their way into JSON.
 */
#include "sql_database.hpp"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <set>
#include <vector>

#include "framework/text.hpp"
#include "sql_statement.hpp"

namespace {

// Version is the primary key, so a migration can be recorded only once per file.
constexpr const char* kBookkeeping =
    "CREATE TABLE IF NOT EXISTS _zo_migrations ("
    "version INTEGER PRIMARY KEY, description TEXT NOT NULL, applied_at TEXT NOT NULL)";

// Maps a column of the current row by its stored type: a blob becomes an array of byte numbers,
// and NULL becomes JSON null.
Json column_value(sqlite3_stmt* stmt, int c) {
  switch (sqlite3_column_type(stmt, c)) {
    case SQLITE_INTEGER:
      return sqlite3_column_int64(stmt, c);
    case SQLITE_FLOAT:
      return sqlite3_column_double(stmt, c);
    case SQLITE_TEXT: {
      // Text is fetched before its byte count, so that the count belongs to the UTF-8 form just
      // returned.
      auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
      return valid_utf8(std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
    }
    case SQLITE_BLOB: {
      // An empty blob may come back as a null pointer; the count is then 0 and the loop never
      // reads it.
      auto p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, c));
      auto n = static_cast<std::size_t>(sqlite3_column_bytes(stmt, c));
      Json bytes = Json::array();
      for (std::size_t i = 0; i < n; ++i) bytes.push_back(p[i]);
      return bytes;
    }
    default:
      return nullptr;
  }
}

// Length of the UTF-8 sequence at `s[i]`, or 0 when it is malformed.
std::size_t sequence_length(std::string_view s, std::size_t i) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  // The bounds test comes first, so a sequence cut off at the end of the text counts as malformed
  // instead of being read past its end.
  auto cont = [&](std::size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
  unsigned char c = b(i);
  if (c < 0x80) return 1;
  // Lead bytes C0 and C1 could only start overlong forms, so the range begins at C2.
  if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(i + 1) || !cont(i + 2)) return 0;
    if (c == 0xE0 && b(i + 1) < 0xA0) return 0;   // overlong
    if (c == 0xED && b(i + 1) >= 0xA0) return 0;  // surrogates
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
    if (c == 0xF0 && b(i + 1) < 0x90) return 0;   // overlong
    if (c == 0xF4 && b(i + 1) >= 0x90) return 0;  // above U+10FFFF
    return 4;
  }
  // What is left cannot start a sequence: stray continuation bytes (80 to BF), C0, C1 and F5 to
  // FF.
  return 0;
}

}  // namespace

// Advances by a whole sequence or by one bad byte, so the loop always ends. The bytes 61 FF 62
// become "a", U+FFFD, "b"; a text ending in E2 82 gets two replacement characters, one for each
// byte. The result can be longer than the input, since the replacement takes three bytes.
std::string valid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (auto n = sequence_length(text, i)) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

namespace {

// Ignores ASCII case, as SQLite does for these names, so "Load_Extension" matches too. A null name
// matches nothing.
bool one_of(const char* name, std::initializer_list<std::string_view> names) {
  if (!name) return false;
  for (auto n : names)
    if (sqlite3_stricmp(name, std::string(n).c_str()) == 0) return true;
  return false;
}

// What the page's statements may do: anything inside this database file, nothing
// that reaches another file (ATTACH, VACUUM INTO, extensions, file-writing pragmas).
// The page writes files only through the shell's own commands.
int page_authorizer(void*, int action, const char* arg1, const char* arg2, const char*, const char*) {
  // SQLite asks this while it compiles a statement; a denial makes the preparation fail, so
  // nothing of that statement runs.
  switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
      return SQLITE_DENY;
    // For this action SQLite passes the function's name in the second argument.
    case SQLITE_FUNCTION:
      return one_of(arg2, {"load_extension", "readfile", "writefile", "edit", "fts3_tokenizer"}) ? SQLITE_DENY
                                                                                                 : SQLITE_OK;
    case SQLITE_PRAGMA:
      // Reading the schema is fine; setting anything is not.
      if (one_of(arg1, {"table_info", "table_xinfo", "index_list", "index_info", "index_xinfo", "foreign_key_list"}))
        return SQLITE_OK;
      if (!arg2 && one_of(arg1, {"user_version", "schema_version", "data_version", "foreign_keys", "page_count",
                                 "page_size", "encoding"}))
        return SQLITE_OK;
      return SQLITE_DENY;
    default:
      return SQLITE_OK;
  }
}

}  // namespace

std::expected<std::unique_ptr<SqliteDatabase>, std::string> SqliteDatabase::open(
    const std::filesystem::path& file, std::span<const Migration> migrations,
    std::chrono::milliseconds statement_limit) {
  sqlite3* raw = nullptr;
  // NOMUTEX leaves out SQLite's own lock on the connection, so callers must not use one object
  // from two threads at once; SqlConnections keeps to this with its mutex.
  int rc =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // Ownership is taken before the result is checked, because SQLite can hand out a handle even
  // when opening fails, and that handle must be closed too.
  std::unique_ptr<SqliteDatabase> db(new SqliteDatabase(raw));
  if (rc != SQLITE_OK) return std::unexpected(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
  sqlite3_busy_timeout(raw, 5000);
  sqlite3_extended_result_codes(raw, 1);
  // No extensions, no schema edits behind SQLite's back, no functions called from the schema.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  if (auto ok = db->migrate(migrations); !ok) return std::unexpected(ok.error());
  // From here on every statement is the page's. VACUUM INTO attaches its target
  // without asking the authorizer; with no database to attach it cannot.
  sqlite3_limit(raw, SQLITE_LIMIT_ATTACHED, 0);
  sqlite3_set_authorizer(raw, page_authorizer, nullptr);
  // The page's statements run on the main thread: SQLite asks every so many
  // virtual-machine steps whether the statement's time is up.
  db->statement_limit_ = statement_limit;
  // The handler keeps a raw pointer to the object, which stays valid because the object lives on
  // the heap and cannot be copied; only the owning pointer moves.
  sqlite3_progress_handler(raw, 1000, &SqliteDatabase::past_deadline, db.get());
  return db;
}

std::expected<void, std::string> SqliteDatabase::exec(const char* sql) {
  char* message = nullptr;
  // Runs all statements in the text, so one migration may hold several separated by semicolons.
  // The message is copied before SQLite's buffer is freed.
  if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : sqlite3_errmsg(db_.get());
    sqlite3_free(message);
    return std::unexpected(text);
  }
  return {};
}

// With version 1 recorded and 3, 2, 1, 2 listed, pending sorts to 2, 2, 3: the first 2 runs, the
// second is skipped, then 3 runs. If 3 fails, 2 stays committed and the next open starts again at
// 3.
std::expected<void, std::string> SqliteDatabase::migrate(std::span<const Migration> migrations) {
  if (auto ok = exec(kBookkeeping); !ok) return ok;
  std::set<int> applied;
  {
    auto stmt = prepare_one(db_.get(), "SELECT version FROM _zo_migrations");
    if (!stmt) return std::unexpected(stmt.error());
    int rc;
    while ((rc = sqlite3_step(stmt->get())) == SQLITE_ROW) applied.insert(sqlite3_column_int(stmt->get(), 0));
    if (rc != SQLITE_DONE) return std::unexpected(sqlite3_errmsg(db_.get()));
  }
  std::vector<Migration> pending;
  for (const auto& m : migrations)
    if (!applied.contains(m.version)) pending.push_back(m);
  // Stability matters for duplicates: equal versions keep their listed order.
  std::stable_sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) { return a.version < b.version; });

  for (const auto& m : pending) {
    if (applied.contains(m.version)) continue;  // listed twice: the first one counts
    // The reason arrives as its own string, so the rollback cannot overwrite it. The rollback's
    // own result is ignored, since there may be no transaction to undo when BEGIN itself failed.
    auto failed = [&](std::string why) {
      exec("ROLLBACK");
      return std::unexpected(concat("migration ", m.version, " (", m.description, ") failed: ", why));
    };
    if (auto ok = exec("BEGIN IMMEDIATE"); !ok) return failed(ok.error());
    // The migration and its record share one transaction, so a version is never marked without its
    // changes.
    if (auto ok = exec(m.sql.c_str()); !ok) return failed(ok.error());
    auto record = prepare_one(db_.get(),
                              "INSERT INTO _zo_migrations (version, description, applied_at) "
                              "VALUES (?, ?, strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))");
    if (!record) return failed(record.error());
    if (auto ok = bind_values(record->get(), Json::array({m.version, m.description})); !ok) return failed(ok.error());
    if (sqlite3_step(record->get()) != SQLITE_DONE) return failed(sqlite3_errmsg(db_.get()));
    if (auto ok = exec("COMMIT"); !ok) return failed(ok.error());
    applied.insert(m.version);
  }
  return {};
}

// A true result makes SQLite stop the statement with SQLITE_INTERRUPT.
int SqliteDatabase::past_deadline(void* self) { return Clock::now() >= static_cast<SqliteDatabase*>(self)->deadline_; }

std::string SqliteDatabase::step_error(int rc) const {
  if (rc == SQLITE_INTERRUPT && Clock::now() >= deadline_)
    return concat("the statement ran longer than ", statement_limit_.count(), " ms and was stopped");
  return sqlite3_errmsg(db_.get());
}

std::expected<Json, std::string> SqliteDatabase::execute(std::string_view query, const Json& values) {
  start_statement();
  auto stmt = prepare_one(db_.get(), query);
  if (!stmt) return std::unexpected(stmt.error());
  if (auto ok = bind_values(stmt->get(), values); !ok) return std::unexpected(ok.error());
  int rc;
  // Rows are stepped over and dropped; the statement must still run to its end to take full
  // effect.
  while ((rc = sqlite3_step(stmt->get())) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) return std::unexpected(step_error(rc));
  // SQLite keeps the count of the last changing statement, so a read-only one would otherwise
  // repeat an old number.
  std::int64_t changed = sqlite3_stmt_readonly(stmt->get()) ? 0 : sqlite3_changes64(db_.get());
  return Json::array({changed, sqlite3_last_insert_rowid(db_.get())});
}

std::expected<Json, std::string> SqliteDatabase::select(std::string_view query, const Json& values) {
  start_statement();
  auto stmt = prepare_one(db_.get(), query);
  if (!stmt) return std::unexpected(stmt.error());
  if (auto ok = bind_values(stmt->get(), values); !ok) return std::unexpected(ok.error());
  Json rows = Json::array();
  int columns = sqlite3_column_count(stmt->get());
  int rc;
  while ((rc = sqlite3_step(stmt->get())) == SQLITE_ROW) {
    Json row = Json::object();
    for (int c = 0; c < columns; ++c) {
      const char* name = sqlite3_column_name(stmt->get(), c);
      // Columns sharing a name share one key, and the last one wins; an alias in the query keeps
      // them apart.
      row[valid_utf8(name ? name : "")] = column_value(stmt->get(), c);
    }
    rows.push_back(std::move(row));
  }
  // An error partway, such as the time limit, discards the rows gathered so far.
  if (rc != SQLITE_DONE) return std::unexpected(step_error(rc));
  return rows;
}
