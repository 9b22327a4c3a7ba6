/*
 * Lists the local database's tables as numbered steps of version, description and SQL.
 */
#include "lib/migrations.hpp"

namespace app {

std::vector<Migration> database_migrations() {
  // IF NOT EXISTS makes a repeated step succeed but leaves an existing table's columns as they
  // are, so editing an entry does not alter that table.
  return {
      {1, "create_offline_queue",
       "CREATE TABLE IF NOT EXISTS offline_queue (id TEXT PRIMARY KEY, type TEXT NOT NULL, payload TEXT NOT NULL, "
       "organisation_id TEXT NOT NULL, retry_count INTEGER DEFAULT 0, created_at TEXT NOT NULL)"},
      {2, "create_drafts",
       "CREATE TABLE IF NOT EXISTS drafts (id TEXT PRIMARY KEY, organisation_id TEXT NOT NULL, workspace_id TEXT, "
       "type TEXT NOT NULL, content TEXT NOT NULL, created_at TEXT NOT NULL, updated_at TEXT NOT NULL)"},
      {3, "create_cache",
       "CREATE TABLE IF NOT EXISTS cache (key TEXT PRIMARY KEY, organisation_id TEXT NOT NULL, value TEXT NOT NULL, "
       "cached_at TEXT NOT NULL)"},
  };
}

}  // namespace app
