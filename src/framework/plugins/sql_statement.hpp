#pragma once
// Preparing exactly one statement and binding a JSON array of values to it.
#include <sqlite3.h>

#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "framework/json.hpp"

struct StatementFinalize {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalize>;

// The one statement of `query`. Refuses an empty query and any text after the
// first statement other than whitespace, comments and semicolons.
std::expected<Statement, std::string> prepare_one(sqlite3* db, std::string_view query);

// Binds `values` (a JSON array) to the statement's parameters: "?" and "?NNN"
// by position, "$NNN" by number. Arrays and objects are bound as JSON text.
std::expected<void, std::string> bind_values(sqlite3_stmt* stmt, const Json& values);
