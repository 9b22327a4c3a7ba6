/*
 * Turns a query text into one prepared SQLite statement and fills its parameters from a JSON
 * array. prepare_one comes first and returns an owning handle; bind_values then asks value_number
 * which array element each parameter takes and lets bind_one choose the SQLite type. Failures come
 * back as text, and nothing here runs the statement.
 */
#include "sql_statement.hpp"

#include <climits>
#include <cstdint>
#include <limits>

#include "framework/text.hpp"

std::expected<Statement, std::string> prepare_one(sqlite3* db, std::string_view query) {
  // SQLite takes a NUL as the end of the text, so whatever follows it would pass the tail check
  // below unseen.
  if (query.find('\0') != std::string_view::npos) return std::unexpected("the query holds a NUL character");
  if (query.size() > static_cast<std::size_t>(INT_MAX)) return std::unexpected("the query is too long");
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db, query.data(), static_cast<int>(query.size()), &raw, &tail) != SQLITE_OK)
    return std::unexpected(sqlite3_errmsg(db));
  Statement stmt(raw);
  // Empty text or a lone comment prepares without error but yields no statement.
  if (!stmt) return std::unexpected("the query holds no statement");

  // SQLite's own tokenizer judges the rest: it must prepare to nothing at all.
  const char* end = query.data() + query.size();
  // Each pass consumes an empty piece, such as the lone ";" in "SELECT 1; ; -- done". Real SQL
  // gives a statement and nonsense an error; both are refused.
  while (tail && tail < end) {
    sqlite3_stmt* extra = nullptr;
    const char* next = nullptr;
    int rc = sqlite3_prepare_v2(db, tail, static_cast<int>(end - tail), &extra, &next);
    Statement extra_owner(extra);
    if (rc != SQLITE_OK || extra) return std::unexpected("only one statement per call");
    // Without progress the loop would never end.
    if (!next || next <= tail) break;
    tail = next;
  }
  return stmt;
}

namespace {

// The value number a parameter takes: its own index for "?", the digits of
// "?NNN" and "$NNN"; 0 for any other name.
std::size_t value_number(sqlite3_stmt* stmt, int index) {
  const char* name = sqlite3_bind_parameter_name(stmt, index);
  if (!name) return static_cast<std::size_t>(index);
  if (name[0] != '?' && name[0] != '$') return 0;
  std::size_t n = 0;
  const char* p = name + 1;
  if (!*p) return 0;
  for (; *p; ++p) {
    // Tested before multiplying, so n stays below 10,000,010 and cannot overflow.
    if (*p < '0' || *p > '9' || n > 1'000'000) return 0;
    n = n * 10 + static_cast<std::size_t>(*p - '0');
  }
  return n;
}

std::expected<void, std::string> bind_one(sqlite3_stmt* stmt, int index, const Json& v) {
  int rc = SQLITE_OK;
  switch (v.type()) {
    case Json::value_t::null:
      rc = sqlite3_bind_null(stmt, index);
      break;
    case Json::value_t::boolean:
      rc = sqlite3_bind_int64(stmt, index, v.get<bool>() ? 1 : 0);
      break;
    case Json::value_t::number_integer:
      rc = sqlite3_bind_int64(stmt, index, v.get<std::int64_t>());
      break;
    case Json::value_t::number_unsigned: {
      auto n = v.get<std::uint64_t>();
      if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::unexpected(concat("value ", n, " is too large for an SQLite integer"));
      rc = sqlite3_bind_int64(stmt, index, static_cast<std::int64_t>(n));
      break;
    }
    case Json::value_t::number_float:
      rc = sqlite3_bind_double(stmt, index, v.get<double>());
      break;
    case Json::value_t::string: {
      const auto& s = v.get_ref<const std::string&>();
      // SQLITE_TRANSIENT makes SQLite copy the text; the dumped string below is gone before the
      // statement runs.
      rc = sqlite3_bind_text64(stmt, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
    }
    default: {  // arrays and objects travel as their JSON text
      auto text = v.dump();
      rc = sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
  }
  if (rc != SQLITE_OK) return std::unexpected(sqlite3_errstr(rc));
  return {};
}

}  // namespace

std::expected<void, std::string> bind_values(sqlite3_stmt* stmt, const Json& values) {
  int count = sqlite3_bind_parameter_count(stmt);
  // The count is the highest index, so "?3" alone needs three values. Surplus values are ignored.
  for (int i = 1; i <= count; ++i) {
    std::size_t n = value_number(stmt, i);
    if (n == 0) {
      const char* name = sqlite3_bind_parameter_name(stmt, i);
      return std::unexpected(concat("unsupported parameter ", name ? name : "?", ": use ?, ?NNN or $NNN"));
    }
    if (n > values.size()) return std::unexpected(concat("parameter ", n, " has no value: ", values.size(), " given"));
    if (auto ok = bind_one(stmt, i, values[n - 1]); !ok) return ok;
  }
  return {};
}
