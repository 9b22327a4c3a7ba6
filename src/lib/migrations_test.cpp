/*
 * Runs the migrations against an in-memory SQLite database and probes the resulting schema with
 * inserts expected to pass or fail.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "lib/migrations.hpp"

namespace {

struct Db {
  sqlite3* db = nullptr;
  Db() { sqlite3_open(":memory:", &db); }
  ~Db() { sqlite3_close(db); }
  bool exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
  // Returns the first column of the first row as text, or an empty string when the query gives no
  // row.
  std::string one(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    std::string out = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
    sqlite3_finalize(st);
    return out;
  }
};

TEST(Migrations, CreateTheThreeTablesInVersionOrderAndCanRunTwice) {
  auto migrations = app::database_migrations();
  ASSERT_EQ(migrations.size(), 3u);
  EXPECT_EQ(migrations[0].description, "create_offline_queue");
  EXPECT_EQ(migrations[1].description, "create_drafts");
  EXPECT_EQ(migrations[2].description, "create_cache");
  Db db;
  // The second round repeats the SQL over tables that exist already, which IF NOT EXISTS lets
  // through.
  for (int round = 0; round < 2; ++round)
    for (const auto& m : migrations) {
      // The reference points into the vector, so the pointer difference is the index: the second
      // entry gives 1 + 1 = 2.
      EXPECT_EQ(m.version, &m - migrations.data() + 1);
      ASSERT_TRUE(db.exec(m.sql)) << m.description;
    }
  ASSERT_TRUE(
      db.exec("INSERT INTO offline_queue (id, type, payload, organisation_id, created_at) "
              "VALUES ('q1', 'message', '{}', 'o1', '2026-01-01')"));
  EXPECT_EQ(db.one("SELECT retry_count FROM offline_queue"), "0");
  EXPECT_TRUE(db.exec("INSERT INTO drafts VALUES ('d1', 'o1', NULL, 'message', '{}', 't', 't')"));
  EXPECT_TRUE(db.exec("INSERT INTO cache VALUES ('k', 'o1', '{}', 't')"));
  EXPECT_FALSE(db.exec("INSERT INTO cache VALUES ('k', 'o1', '{}', 't')"));  // the key is the primary key
  // Refused because organisation_id is NOT NULL and has no default.
  EXPECT_FALSE(db.exec("INSERT INTO offline_queue (id, type, payload, created_at) VALUES ('q2', 't', '{}', 't')"));
}

}  // namespace
