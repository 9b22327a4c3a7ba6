/*
 * Drives the SQL plug-in through its command interface against real SQLite files in a temporary
 * directory, and checks both the answers and what appears on disk. The fixture makes a new root
 * directory for each test; the tests start plug-ins on it with launch() or make_sql_plugin_in and
 * send commands through call() or sql(), which hand back what the responder received. Two launches
 * on the same directory stand for a restart, because the files stay until TearDown. Parameterised
 * suites cover query shapes, argument errors and refused database names.
 */
#include "framework/plugins/sql_plugin.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "framework/plugins/sql_connections.hpp"
#include "lib/migrations.hpp"

namespace fs = std::filesystem;

namespace {

// The local database's three migrations, as the shell registers them.
std::vector<Migration> app_migrations() { return app::database_migrations(); }

// Serves as both the configured URL and the preloaded one, and a successful load answers with this
// same text.
constexpr const char* kDb = "sqlite:zentrova-one.db";

// Runs posted and spawned tasks at once on the calling thread, because call() reads its result as
// soon as invoke returns. A version that queued them could leave an answer pending.
class FakeApp final : public AppHandle {
 public:
  // Events are dropped; the tests judge the plug-in by its answers and files alone.
  void emit(std::string_view, Json) override {}
  void post_to_main(std::function<void()> fn) override { fn(); }
  void spawn(std::function<void()> fn) override { fn(); }
  WindowHandle* window(std::string_view) override { return nullptr; }
  StateRegistry& state() override { return state_; }
  const PackageInfo& package() const override { return package_; }
  void exit(int) override {}

 private:
  StateRegistry state_;
  // The last text matches the directory name under "config" that SetUp builds.
  PackageInfo package_{"Zentrova One", "1.3.9", "test", "com.morlenix.zentrovaone"};
};

class SqlPluginTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so this has to be a writable array and not
    // a pointer to a literal.
    char tmpl[] = "/tmp/zo-sql-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    // Only the root exists at this point. Both levels below it are left for the plug-in to create,
    // which the first-launch test checks.
    dir_ = root_ / "config" / "com.morlenix.zentrovaone";
  }
  // Plug-ins are locals of the test body and are destroyed before this runs, so no connection of
  // theirs is open when the files go.
  void TearDown() override { fs::remove_all(root_); }

  // One launch of the app: a fresh plug-in, initialised with the database preloaded.
  std::unique_ptr<Plugin> launch(std::vector<Migration> migrations = app_migrations()) {
    auto plugin = make_sql_plugin_in(dir_, kDb, std::move(migrations), {kDb});
    // Initialising has to succeed even when the database cannot be opened or migrated. The tests
    // for those cases use launch() too and expect the error from later calls instead.
    EXPECT_TRUE(plugin->initialize(app_).has_value());
    return plugin;
  }

  // Sends one command the way the shell would and returns its answer. A failed command comes back
  // as the error side of the result; only an unknown command name fails the test here.
  CommandResult call(Plugin& plugin, std::string_view command, Json args) {
    Invocation inv;
    // The invocation carries the full name, such as "plugin:sql|load", while invoke below receives
    // the bare "load".
    inv.command = std::string("plugin:sql|") + std::string(command);
    inv.payload = std::move(args);
    inv.window_label = "main";
    // Starts as an error so that a responder that never runs shows up as "no answer" and cannot
    // pass for a success.
    CommandResult got = std::unexpected("no answer");
    // The responder writes to a local by reference, so it must run before call() returns.
    bool known = plugin.invoke(app_, command, inv, {}, Responder([&](CommandResult r) { got = std::move(r); }));
    EXPECT_TRUE(known) << command;
    return got;
  }
  // Shorthand for statements on the app's own database with an empty value list by default. Tests
  // that name another database use call() directly.
  CommandResult sql(Plugin& p, std::string_view command, std::string query, Json values = Json::array()) {
    return call(p, command, {{"db", kDb}, {"query", std::move(query)}, {"values", std::move(values)}});
  }

  // Lives in the fixture and so outlasts every plug-in a test body creates with it.
  FakeApp app_;
  fs::path root_, dir_;
};

// Collects the "name" column in row order. The result is dereferenced unchecked, so it must hold
// rows, and each row needs that column.
Json tables(const CommandResult& rows) {
  Json names = Json::array();
  for (const auto& r : *rows) names.push_back(r["name"]);
  return names;
}

TEST_F(SqlPluginTest, FirstLaunchCreatesTheDirectoryAndTheThreeEmptyTables) {
  auto p = launch();
  struct stat st {};
  ASSERT_EQ(stat(dir_.c_str(), &st), 0);
  // The mask drops the file type bits that stat also reports, leaving the permissions: full access
  // for the owner, none for others.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(fs::exists(dir_ / "zentrova-one.db"));
  // In LIKE a bare underscore matches any character, so it is escaped to mean itself. That leaves
  // out internal tables such as _zo_migrations and keeps the three of the app.
  auto names =
      sql(*p, "select",
          "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE '\\_%' ESCAPE '\\' ORDER BY name");
  ASSERT_TRUE(names) << names.error();
  EXPECT_EQ(tables(names), Json::array({"cache", "drafts", "offline_queue"}));
  EXPECT_EQ(*sql(*p, "select", "SELECT count(*) AS n FROM offline_queue"), Json::parse(R"([{"n":0}])"));
  // The database is already open from the preload, so this shows that loading it again is
  // accepted.
  EXPECT_EQ(*call(*p, "load", {{"db", kDb}}), kDb);
}

TEST_F(SqlPluginTest, MigrationsRunOnFirstLaunchOnlyAndRowsSurviveARelaunch) {
  {
    // The inner scope destroys this plug-in before the second launch opens the same file, as a
    // real restart would.
    auto p = launch();
    ASSERT_TRUE(
        sql(*p, "execute", "INSERT INTO cache VALUES ($1, $2, $3, $4)", {"k", "org", "{}", "2026-01-01T00:00:00Z"}));
    ASSERT_TRUE(sql(*p, "execute", "DROP TABLE drafts"));  // a re-run migration would bring it back
  }
  auto p = launch();
  // Each migration applied leaves a row here. Three rows after two launches show that none was
  // recorded twice.
  auto applied = sql(*p, "select", "SELECT version, description FROM _zo_migrations ORDER BY version");
  ASSERT_TRUE(applied) << applied.error();
  EXPECT_EQ(*applied, Json::parse(R"([{"version":1,"description":"create_offline_queue"},
    {"version":2,"description":"create_drafts"},{"version":3,"description":"create_cache"}])"));
  EXPECT_EQ(sql(*p, "select", "SELECT name FROM sqlite_master WHERE name = 'drafts'")->size(), 0u);
  EXPECT_EQ(*sql(*p, "select", "SELECT key, value FROM cache"), Json::parse(R"([{"key":"k","value":"{}"}])"));
}

TEST_F(SqlPluginTest, OfflineQueueRetryCountDefaultsToZero) {
  auto p = launch();
  auto done = sql(*p, "execute",
                  "INSERT INTO offline_queue (id, type, payload, organisation_id, created_at) VALUES (?, ?, ?, ?, ?)",
                  {"m1", "message", R"({"text":"hi"})", "org", "2026-01-01T00:00:00Z"});
  ASSERT_TRUE(done) << done.error();
  // The id column holds the text "m1", so the second number is SQLite's own row number, 1 for the
  // first row of a new table.
  EXPECT_EQ(*done, Json::array({1, 1}));  // [rowsAffected, lastInsertId]
  EXPECT_EQ(*sql(*p, "select", "SELECT retry_count FROM offline_queue WHERE id = ?", {"m1"}),
            Json::parse(R"([{"retry_count":0}])"));
}

TEST_F(SqlPluginTest, CacheKeyIsUniqueUnlessTheStatementUpserts) {
  auto p = launch();
  std::string insert = "INSERT INTO cache (key, organisation_id, value, cached_at) VALUES ($1, $2, $3, $4)";
  ASSERT_TRUE(sql(*p, "execute", insert, {"k", "org", "1", "t1"}));
  // Same key with other values: the insert must fail as a whole, so "2" and "t2" are never stored.
  auto again = sql(*p, "execute", insert, {"k", "org", "2", "t2"});
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), "UNIQUE constraint failed: cache.key");
  // "excluded" is SQLite's name for the row that could not be inserted. The existing row therefore
  // changes from "1" to "3", and the select below still finds a single row.
  ASSERT_TRUE(sql(*p, "execute",
                  insert + " ON CONFLICT(key) DO UPDATE SET value = excluded.value, cached_at = excluded.cached_at",
                  {"k", "org", "3", "t3"}));
  EXPECT_EQ(*sql(*p, "select", "SELECT value, cached_at FROM cache"),
            Json::parse(R"([{"value":"3","cached_at":"t3"}])"));
}

// Statements from the page stay inside the database file: nothing it runs may
// create, open or load another file.
TEST_F(SqlPluginTest, ThePageCannotReachOtherFiles) {
  auto p = launch();
  // Lies beside the config directory but under the test root, so TearDown would remove it even if
  // a statement did create it.
  const auto outside = root_ / "outside.db";
  const std::string target = outside.string();
  // Each pair is a command and a query. Some have two spellings, with and without an optional
  // keyword or argument, since a refusal that matched only one form would let the other through.
  const std::pair<std::string, std::string> refused[] = {
      {"execute", "ATTACH DATABASE '" + target + "' AS other"},
      {"execute", "ATTACH '" + target + "' AS other"},
      {"execute", "DETACH DATABASE main"},
      {"execute", "VACUUM INTO '" + target + "'"},
      {"execute", "VACUUM main INTO '" + target + "'"},
      {"select", "SELECT load_extension('" + target + "')"},
      {"select", "SELECT load_extension('" + target + "', 'entry')"},
      {"select", "SELECT writefile('" + target + "', 'x')"},
      {"execute", "PRAGMA journal_mode = WAL"},
      {"execute", "PRAGMA temp_store_directory = '" + root_.string() + "'"},
      {"execute", "PRAGMA data_store_directory = '" + root_.string() + "'"},
      {"execute", "PRAGMA writable_schema = ON"},
      {"execute", "PRAGMA user_version = 7"},
      {"execute", "PRAGMA wal_checkpoint(TRUNCATE)"},
      {"select", "SELECT * FROM pragma_journal_mode('wal')"},
  };
  for (const auto& [command, query] : refused) {
    // The error text is left open, because a refusal may come from different places: writefile,
    // for one, belongs to SQLite's command-line shell and is not a built-in function of the
    // library.
    auto done = sql(*p, command, query);
    EXPECT_FALSE(done.has_value()) << query;
    EXPECT_FALSE(fs::exists(outside)) << query;
  }
  // Everything in the app's own file still works, schema reads included.
  EXPECT_TRUE(sql(*p, "execute", "INSERT INTO drafts VALUES ('d', 'o', NULL, 'message', 'hi', 't', 't')"));
  EXPECT_TRUE(sql(*p, "execute", "UPDATE drafts SET content = 'ho' WHERE id = 'd'"));
  EXPECT_TRUE(sql(*p, "execute",
                  "INSERT INTO offline_queue (id, type, payload, organisation_id, created_at) "
                  "VALUES ('m', 'message', '{}', 'o', 't')"));
  EXPECT_TRUE(sql(*p, "execute", "DELETE FROM offline_queue WHERE id = 'm'"));
  // A transaction belongs to one connection. BEGIN, INSERT and COMMIT arrive as separate calls, so
  // this works only if calls for the same database share a connection.
  EXPECT_TRUE(sql(*p, "execute", "BEGIN"));
  EXPECT_TRUE(sql(*p, "execute", "INSERT INTO cache VALUES ('k', 'o', 'v', 't')"));
  EXPECT_TRUE(sql(*p, "execute", "COMMIT"));
  EXPECT_TRUE(sql(*p, "execute", "CREATE TABLE IF NOT EXISTS scratch (a TEXT)"));
  auto columns = sql(*p, "select", "PRAGMA table_info(drafts)");
  ASSERT_TRUE(columns) << columns.error();
  EXPECT_EQ(columns->size(), 7u);
  // Zero is SQLite's default, so the refused "user_version = 7" changed nothing and the migrations
  // keep their count elsewhere.
  EXPECT_EQ(*sql(*p, "select", "PRAGMA user_version"), Json::parse(R"([{"user_version":0}])"));
  EXPECT_EQ(*sql(*p, "select", "SELECT content FROM drafts"), Json::parse(R"([{"content":"ho"}])"));
}

TEST_F(SqlPluginTest, ValuesAreBoundAsDataNeverAsSql) {
  auto p = launch();
  // Pasted into the statement, this text would end the string and the VALUES list and add a DROP
  // TABLE. Bound as a value it is an ordinary key and must come back unchanged, quotes included.
  std::string attack = "x', 'o', 'v', 't'); DROP TABLE cache; --";
  ASSERT_TRUE(sql(*p, "execute", "INSERT INTO cache VALUES ($1, 'o', 'v', 't')", {attack}));
  // The inner braces form a pair, the next ones the row object, and array() keeps the outermost
  // list an array.
  EXPECT_EQ(*sql(*p, "select", "SELECT key FROM cache"), Json::array({{{"key", attack}}}));
  // "$N" is the N-th value wherever it stands; plain "?" takes values in order.
  EXPECT_EQ(*sql(*p, "select", "SELECT $2 AS b, $1 AS a, ? AS c", {"one", "two", "three"}),
            Json::parse(R"([{"b":"two","a":"one","c":"three"}])"));
}

TEST_F(SqlPluginTest, ColumnTypesBecomeJsonValues) {
  auto p = launch();
  auto row = sql(*p, "select",
                 "SELECT ? AS i, ? AS r, ? AS t, ? AS n, ? AS yes, x'00ff10' AS b, ? AS j, "
                 "CAST(x'ff61' AS TEXT) AS bad",
                 Json::parse(R"([42, 1.5, "text", null, true, {"k":[1]}])"));
  ASSERT_TRUE(row) << row.error();
  // SQLite has no boolean, so true returns as 1. A blob becomes a list of byte values: 00 ff 10
  // gives 0, 255, 16. The object was bound as JSON text and stays text. Byte ff is not valid UTF-8
  // and turns into U+FFFD, while the 61 after it survives as "a".
  EXPECT_EQ(*row, Json::parse(R"([{"i":42,"r":1.5,"t":"text","n":null,"yes":1,"b":[0,255,16],"j":"{\"k\":[1]}",
    "bad":"\uFFFDa"}])"));
}

struct QueryCase {
  const char* name;
  std::string query;
  Json values;
  std::string error;  // empty: accepted
  // googletest finds this by argument lookup and prints the case name instead of dumping the whole
  // structure.
  friend void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }
};

// Combines the fixture's directory and helpers with GetParam().
class SqlQueryShape : public SqlPluginTest, public testing::WithParamInterface<QueryCase> {};

TEST_P(SqlQueryShape, OneStatementPerCallWithAValueForEveryParameter) {
  auto p = launch();
  const auto& c = GetParam();
  // Every case goes through "execute", the SELECTs included, so that command also has to accept
  // statements that return rows.
  auto got = sql(*p, "execute", c.query, c.values);
  if (c.error.empty())
    EXPECT_TRUE(got) << got.error();
  else
    EXPECT_EQ(got ? std::string("accepted") : got.error(), c.error);
  // Checked after every case, since several queries carry a DROP TABLE cache behind the first
  // statement; a refusal that came after running it would show here.
  EXPECT_EQ(tables(sql(*p, "select", "SELECT name FROM sqlite_master WHERE name = 'cache'")), Json::array({"cache"}));
}

// The NUL case passes its length, 8 + 1 + 18 = 27, because a plain literal would end at the NUL.
// The too-large value is 2^64 - 1, while SQLite integers stop at 2^63 - 1. Case names become part
// of the test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, SqlQueryShape,
    testing::Values(
        QueryCase{"single", "SELECT 1", Json::array(), ""},
        QueryCase{"trailing_semicolons_and_comments", "SELECT 1; ; -- done\n/* really */", Json::array(), ""},
        QueryCase{"second_statement", "SELECT 1; DROP TABLE cache", Json::array(), "only one statement per call"},
        QueryCase{"second_after_comment", "SELECT 1; /* x */ DELETE FROM cache", Json::array(),
                  "only one statement per call"},
        QueryCase{"trailing_garbage", "SELECT 1; nonsense", Json::array(), "only one statement per call"},
        QueryCase{"empty", "", Json::array(), "the query holds no statement"},
        QueryCase{"only_comment", "-- nothing", Json::array(), "the query holds no statement"},
        QueryCase{"nul_hides_a_statement", std::string("SELECT 1\0; DROP TABLE cache", 27), Json::array(),
                  "the query holds a NUL character"},
        QueryCase{"syntax_error", "SELEC 1", Json::array(), "near \"SELEC\": syntax error"},
        QueryCase{"missing_value", "SELECT ?, ?", Json::array({1}), "parameter 2 has no value: 1 given"},
        QueryCase{"named_parameter", "SELECT :name", Json::array({1}),
                  "unsupported parameter :name: use ?, ?NNN or $NNN"},
        QueryCase{"too_large", "SELECT ?", Json::array({18446744073709551615ull}),
                  "value 18446744073709551615 is too large for an SQLite integer"}),
    [](const auto& info) { return info.param.name; });

struct ArgsCase {
  const char* name;
  const char* command;
  Json args;
  std::string error;
  friend void PrintTo(const ArgsCase& c, std::ostream* os) { *os << c.name; }
};

class SqlArguments : public SqlPluginTest, public testing::WithParamInterface<ArgsCase> {};

// Uses call() and not sql(), because sql() would fill in the very arguments these cases leave out
// or get wrong.
TEST_P(SqlArguments, AreRefusedWithAClearText) {
  auto p = launch();
  const auto& c = GetParam();
  auto got = call(*p, c.command, c.args);
  // Has to be fatal: reading error() from a result that holds a value is undefined.
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error(), c.error);
}

// The cases follow three stages with different texts: an argument missing or of the wrong type, a
// URL that is not "sqlite:" plus a plain file name, and a well-formed URL that is not configured.
// ":memory:" fails in the second stage, although SQLite itself would take it as a database without
// a file.
INSTANTIATE_TEST_SUITE_P(
    Table, SqlArguments,
    testing::Values(
        ArgsCase{"db_not_text",
                 "load",
                 {{"db", 5}},
                 "invalid args `db` for command `load`: invalid type: integer `5`, expected a string"},
        ArgsCase{"db_missing",
                 "select",
                 {{"query", "SELECT 1"}},
                 "invalid args `db` for command `select`: command select missing required key db"},
        ArgsCase{"query_missing",
                 "execute",
                 {{"db", kDb}},
                 "invalid args `query` for command `execute`: command execute missing required key query"},
        ArgsCase{"values_not_a_list",
                 "execute",
                 {{"db", kDb}, {"query", "SELECT ?"}, {"values", {{"a", 1}}}},
                 "invalid args `values` for command `execute`: invalid type: map, expected a sequence"},
        ArgsCase{"close_db_not_text",
                 "close",
                 {{"db", Json::array({kDb})}},
                 "invalid args `db` for command `close`: invalid type: sequence, expected a string"},
        ArgsCase{"parent_dir",
                 "load",
                 {{"db", "sqlite:../escape.db"}},
                 "invalid database url sqlite:../escape.db: expected sqlite:<file name>"},
        ArgsCase{"absolute",
                 "load",
                 {{"db", "sqlite:/tmp/escape.db"}},
                 "invalid database url sqlite:/tmp/escape.db: expected sqlite:<file name>"},
        ArgsCase{"subdir",
                 "load",
                 {{"db", "sqlite:a/b.db"}},
                 "invalid database url sqlite:a/b.db: expected sqlite:<file name>"},
        ArgsCase{
            "dot_dot", "load", {{"db", "sqlite:.."}}, "invalid database url sqlite:..: expected sqlite:<file name>"},
        ArgsCase{
            "empty_name", "load", {{"db", "sqlite:"}}, "invalid database url sqlite:: expected sqlite:<file name>"},
        ArgsCase{"memory",
                 "load",
                 {{"db", "sqlite::memory:"}},
                 "invalid database url sqlite::memory:: expected sqlite:<file name>"},
        ArgsCase{"other_scheme",
                 "load",
                 {{"db", "postgres://x/y"}},
                 "invalid database url postgres://x/y: expected sqlite:<file name>"},
        ArgsCase{"bare_name",
                 "select",
                 {{"db", "zentrova-one.db"}, {"query", "SELECT 1"}},
                 "invalid database url zentrova-one.db: expected sqlite:<file name>"},
        ArgsCase{"not_configured",
                 "select",
                 {{"db", "sqlite:other.db"}, {"query", "SELECT 1"}},
                 "database sqlite:other.db is not available: the app's database is sqlite:zentrova-one.db"}),
    [](const auto& info) { return info.param.name; });

TEST_F(SqlPluginTest, BadNamesNeverCreateFilesOutsideTheDirectory) {
  auto p = launch();
  // From the database directory one ".." leads to "config" and two lead to the test root, which
  // are the two places looked at below.
  for (auto db : {"sqlite:../escape.db", "sqlite:../../escape.db"}) EXPECT_FALSE(call(*p, "load", {{"db", db}}));
  EXPECT_FALSE(fs::exists(root_ / "config" / "escape.db"));
  EXPECT_FALSE(fs::exists(root_ / "escape.db"));
}

TEST_F(SqlPluginTest, RawBodyAndUnknownCommandsAreRefused) {
  auto p = launch();
  Invocation raw;
  raw.command = "plugin:sql|load";
  // A bytes payload has no keys, so reading the first argument, "db", already fails.
  raw.payload = Bytes{1, 2};
  // A default-constructed result holds a value, so the ASSERT_FALSE below also catches a responder
  // that never ran.
  CommandResult got;
  ASSERT_TRUE(p->invoke(app_, "load", raw, {}, Responder([&](CommandResult r) { got = std::move(r); })));
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error(),
            "invalid args `db` for command `load`: command load expected a value for key db but the IPC call used a "
            "bytes payload");
  Invocation other;
  // For an unknown command invoke returns false; for a known one with bad arguments it returns
  // true and answers with an error.
  EXPECT_FALSE(p->invoke(app_, "drop_everything", other, {}, Responder([](CommandResult) {})));
  EXPECT_EQ(p->name(), "sql");
}

TEST_F(SqlPluginTest, CloseUnloadsAndLoadOpensAgain) {
  auto p = make_sql_plugin_in(dir_, kDb, app_migrations(), {kDb, "sqlite:second.db"});
  ASSERT_TRUE(p->initialize(app_));
  EXPECT_EQ(*call(*p, "close", {{"db", kDb}}), true);
  // A statement does not reopen a closed database. The text says "not loaded", unlike "not
  // available" for a name that was never configured.
  EXPECT_EQ(sql(*p, "select", "SELECT 1").error(), "database sqlite:zentrova-one.db not loaded");
  EXPECT_EQ(*call(*p, "load", {{"db", kDb}}), kDb);
  EXPECT_EQ(*call(*p, "close", Json::object()), true);  // every database
  // second.db was opened by the preload and never closed by name, so this error shows that the
  // close without "db" reached it.
  EXPECT_EQ(call(*p, "select", {{"db", "sqlite:second.db"}, {"query", "SELECT 1"}}).error(),
            "database sqlite:second.db not loaded");
  EXPECT_EQ(*call(*p, "load", {{"db", "sqlite:second.db"}}), "sqlite:second.db");  // a preloaded name loads again
}

class SqlRefusedNames : public SqlPluginTest, public testing::WithParamInterface<const char*> {};

// The page opens the app's database and nothing else: any other name in the
// configuration directory is refused and no file appears.
TEST_P(SqlRefusedNames, LoadIsRefusedAndCreatesNoFile) {
  auto p = launch();
  std::string url = GetParam();
  auto got = call(*p, "load", {{"db", url}});
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error(), "database " + url + " is not available: the app's database is sqlite:zentrova-one.db");
  // The same text from "execute" shows that the name is checked for statements too and not just
  // when loading.
  EXPECT_EQ(call(*p, "execute", {{"db", url}, {"query", "CREATE TABLE t (x)"}}).error(), got.error());
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(dir_)) files.push_back(entry.path().filename().string());
  // The listing must match exactly, so a stray journal file would fail the test as well.
  EXPECT_EQ(files, std::vector<std::string>{"zentrova-one.db"});
}

// These names have a valid form and fail only because they are not configured. "%2e%2e" is taken
// literally and not decoded to "..", the "-journal" name is the one SQLite uses beside the app's
// file, and the upper-case name shows that letter case counts.
INSTANTIATE_TEST_SUITE_P(Table, SqlRefusedNames,
                         testing::Values("sqlite:other.db", "sqlite:.hidden", "sqlite:%2e%2e",
                                         "sqlite:zentrova-one.db-journal", "sqlite:ZENTROVA-ONE.DB"));

TEST_F(SqlPluginTest, ARunawayStatementIsStoppedAtTheTimeLimitAndTheNextOneRuns) {
  // The last argument is the time limit, set short here so that the test stays quick.
  auto p = make_sql_plugin_in(dir_, kDb, app_migrations(), {kDb}, std::chrono::milliseconds(100));
  ASSERT_TRUE(p->initialize(app_));
  // Each row of c produces the next one and nothing ends the recursion, so any statement that
  // reads all of c runs until it is stopped.
  const std::string forever = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) ";
  const std::string stopped = "the statement ran longer than 100 ms and was stopped";
  for (auto [command, query] : {std::pair{"select", forever + "SELECT count(*) FROM c"},
                                std::pair{"execute", "INSERT INTO cache (key, organisation_id, value, cached_at) " +
                                                         forever + "SELECT x, 'o', 'v', 't' FROM c"}}) {
    auto started = std::chrono::steady_clock::now();
    auto got = sql(*p, command, query);
    auto took = std::chrono::steady_clock::now() - started;
    ASSERT_FALSE(got) << command;
    EXPECT_EQ(got.error(), stopped);
    EXPECT_GE(took, std::chrono::milliseconds(100));
    // The upper bound is generous to allow for a slow machine, yet still shows that the limit
    // ended the statement.
    EXPECT_LT(took, std::chrono::milliseconds(1000));
  }
  // The stopped insert left no row, and later statements get their own time.
  EXPECT_EQ((*sql(*p, "select", "SELECT count(*) AS n FROM cache"))[0]["n"], 0);
  // With the stopped rows undone the table is empty, so this row gets number 1.
  EXPECT_EQ(
      *sql(*p, "execute", "INSERT INTO cache (key, organisation_id, value, cached_at) VALUES ('k', 'o', 'v', 't')"),
      Json::array({1, 1}));
}

TEST_F(SqlPluginTest, FailedMigrationKeepsTheAppRunningAndAnswersEveryCallWithItsError) {
  auto migrations = app_migrations();
  // The first statement is valid and the second is not, so the failure comes after drafts was
  // created and the test can tell whether that step was undone.
  migrations[1].sql = "CREATE TABLE drafts (id TEXT PRIMARY KEY); CREAT TABLE broken (x)";
  auto p = launch(migrations);
  std::string want = "migration 2 (create_drafts) failed: near \"CREAT\": syntax error";
  EXPECT_EQ(sql(*p, "select", "SELECT 1").error(), want);
  EXPECT_EQ(sql(*p, "execute", "SELECT 1").error(), want);
  EXPECT_EQ(call(*p, "load", {{"db", kDb}}).error(), want);  // loading retries, and fails the same way
  // Works in a directory of its own, so kDb is new there and its migrations fail afresh. Loading
  // other.db succeeds with the same broken list, which shows that the list is not applied to it.
  auto both = make_sql_plugin_in(dir_ / "both", kDb, migrations, {kDb, "sqlite:other.db"});
  ASSERT_TRUE(both->initialize(app_));
  EXPECT_EQ(*call(*both, "load", {{"db", "sqlite:other.db"}}), "sqlite:other.db");  // other databases work

  // The failed migration left nothing behind; the next launch with a good list carries on.
  auto fixed = launch();
  // Migration 3 had not run after the failure of 2, so finding cache shows that the new launch
  // went on with both. "broken" must be absent.
  EXPECT_EQ(tables(sql(*fixed, "select",
                       "SELECT name FROM sqlite_master WHERE name IN ('drafts', 'broken', 'cache') "
                       "ORDER BY name")),
            Json::array({"cache", "drafts"}));
}

TEST_F(SqlPluginTest, UnopenableDirectoryIsReportedNotFatal) {
  // Creates only the parent, so that a regular file can take the directory's own name on the next
  // line.
  fs::create_directories(dir_.parent_path());
  { std::ofstream(dir_.string()) << "a file where the directory should be"; }
  auto p = launch();
  auto got = sql(*p, "select", "SELECT 1");
  ASSERT_FALSE(got);
  // Compares only the start, since the temporary path differs on every run.
  EXPECT_TRUE(got.error().starts_with("cannot create the directory ")) << got.error();
}

}  // namespace
