/*
 * Covers saving a raw request body to a chosen path and picking a file, from decoding the
 * suggested name in the header to the bytes on disk. Scripted dialogs stand in for the member's
 * choice, so each test calls answer() before running a command. The fixture's private folder lets
 * entries() reveal any stray file a save leaves behind.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "desktop/desktop_commands.hpp"
#include "desktop/file_names.hpp"
#include "fake_app_handle.hpp"

namespace {

namespace fs = std::filesystem;

// An absent header is nullopt, which is distinct from a blank one. PrintTo keeps raw bytes out of
// failure messages by printing just the case name.
struct NameCase {
  const char* name;
  std::optional<std::string> header;
  std::string want;
  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class HeaderFileName : public testing::TestWithParam<NameCase> {};

TEST_P(HeaderFileName, DecodesTheSuggestion) {
  EXPECT_EQ(desktop::file_name_from_header(GetParam().header), GetParam().want);
}

// Decoding comes first, then the last path part is taken and trimmed. "..%2F..%2Fetc%2Fpasswd"
// becomes "../../etc/passwd" and then "passwd", while "folder%2F" leaves nothing after the slash
// and falls back to "download". "%zz" stays because z is not a hex digit. "%FF" decodes to a byte
// that is not valid UTF-8 and turns into the replacement character, whereas a non-ASCII byte sent
// raw rejects the whole header.
INSTANTIATE_TEST_SUITE_P(
    Table, HeaderFileName,
    testing::Values(
        NameCase{"percent_space", "report%202024.pdf", "report 2024.pdf"}, NameCase{"plus_space", "a+b.txt", "a b.txt"},
        NameCase{"bad_escape_kept", "%zz.txt", "%zz.txt"}, NameCase{"short_escape_kept", "a%2", "a%2"},
        NameCase{"either_case_hex", "%e2%82%AC.txt", "\xE2\x82\xAC.txt"},
        NameCase{"invalid_utf8_replaced", "%FF.txt", "\xEF\xBF\xBD.txt"},
        NameCase{"raw_non_ascii", "r\xC3\xA9sum\xC3\xA9.pdf", "download"},
        NameCase{"control_character", "a\x01.txt", "download"}, NameCase{"absent", std::nullopt, "download"},
        NameCase{"blank", " \t ", "download"}, NameCase{"encoded_blank", "%20%20", "download"},
        NameCase{"trimmed", "\t%20notes.txt+", "notes.txt"},
        NameCase{"encoded_slashes", "..%2F..%2Fetc%2Fpasswd", "passwd"},
        NameCase{"raw_slashes", "../../x.txt", "x.txt"}, NameCase{"backslashes", "C:\\Users\\me\\x.txt", "x.txt"},
        NameCase{"encoded_backslash", "dir%5Cx.txt", "x.txt"}, NameCase{"trailing_slash", "folder%2F", "download"},
        NameCase{"dot_dot", "..", "download"}),
    [](const auto& info) { return std::string(info.param.name); });

class FileCommands : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zo-save-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so an aborted earlier run may have left a folder of the same name,
    // and its files would upset the entry counts.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Answers are used in the order given, one per dialog. Call it once per test, since it also
  // registers the services on the handle.
  void answer(std::vector<std::string> answers) {
    dialogs_ = std::make_shared<ScriptedFileDialogs>(std::move(answers));
    use_services(app_, std::make_shared<MemorySecretStore>(), dialogs_);
  }
  static Invocation blob(std::string bytes, std::optional<std::string> name) {
    Invocation c;
    c.command = "save_blob";
    c.payload = Bytes(bytes.begin(), bytes.end());
    if (name) c.headers["x-file-name"] = *name;
    return c;
  }
  static std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Counts direct children only: a folder counts as one, whatever it holds.
  std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {})); }

  FakeAppHandle app_;
  std::shared_ptr<ScriptedFileDialogs> dialogs_;
  fs::path dir_;
};

TEST_F(FileCommands, SaveBlobWritesTheBodyAndAnswersThePath) {
  answer({"dir:" + dir_.string()});
  // The explicit length 10 keeps the NUL and the x after it; built from the literal alone, the
  // string would end after 8 bytes. This shows that the body is treated as bytes, not as text.
  auto got = desktop::save_blob(app_, blob(std::string("a,b\n1,2\n\0x", 10), "report%202024.csv"));
  ASSERT_TRUE(got) << got.error();
  EXPECT_EQ(*got, Json((dir_ / "report 2024.csv").string()));
  EXPECT_EQ(slurp(dir_ / "report 2024.csv"), std::string("a,b\n1,2\n\0x", 10));
  EXPECT_EQ(entries(), 1u);
}

TEST_F(FileCommands, SaveBlobReplacesAnExistingFile) {
  auto target = dir_ / "x.txt";
  // The old text is longer than the new, so a write that failed to truncate would leave its tail
  // behind.
  std::ofstream(target) << "old contents that are longer";
  answer({target.string()});
  ASSERT_TRUE(desktop::save_blob(app_, blob("new", "x.txt")));
  EXPECT_EQ(slurp(target), "new");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(FileCommands, SaveBlobStripsSeparatorsFromTheSuggestion) {
  answer({"cancel"});
  ASSERT_TRUE(desktop::save_blob(app_, blob("x", "..%2F..%2F.bashrc")));
  // The header decodes to "../../.bashrc" and only the last part reaches the dialog; its leading
  // dot is kept.
  EXPECT_EQ(dialogs_->suggested_names(), std::vector<std::string>{".bashrc"});
}

TEST_F(FileCommands, SaveBlobCancelledWritesNothing) {
  answer({"cancel"});
  auto got = desktop::save_blob(app_, blob("x", "a.txt"));
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, Json(nullptr));
  EXPECT_EQ(entries(), 0u);
}

TEST_F(FileCommands, SaveBlobRefusesJsonArguments) {
  answer({"dir:" + dir_.string()});
  Invocation c;
  c.command = "save_blob";
  c.payload = Json{{"data", "x"}};
  auto got = desktop::save_blob(app_, c);
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error(), "expected a raw body");
  // The body is checked before any dialog opens, so nobody is asked for a location that cannot be
  // used.
  EXPECT_EQ(dialogs_->shown(), 0);
}

TEST_F(FileCommands, SaveBlobLocationWithoutAPathIsRefused) {
  answer({"not-a-path"});
  auto got = desktop::save_blob(app_, blob("x", "a.txt"));
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error(), "Picked location is not a filesystem path");
}

TEST_F(FileCommands, SaveBlobFailureKeepsWhatWasThere) {
  // The chosen path is a folder with a file inside: the write fails and both survive.
  fs::create_directories(dir_ / "taken");
  std::ofstream(dir_ / "taken" / "keep.txt") << "keep";
  // One answer for each save below: first a path that is a folder, then a file whose parent folder
  // does not exist.
  answer({(dir_ / "taken").string(), (dir_ / "missing-folder" / "x.txt").string()});
  auto got = desktop::save_blob(app_, blob("new", "taken"));
  ASSERT_FALSE(got);
  EXPECT_FALSE(got.error().empty());
  EXPECT_EQ(slurp(dir_ / "taken" / "keep.txt"), "keep");
  EXPECT_EQ(entries(), 1u);  // no temporary file left beside it

  got = desktop::save_blob(app_, blob("new", "x.txt"));
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error(), "No such file or directory");
}

TEST_F(FileCommands, AnsweredPathsAreValidText) {
  std::string odd = (dir_ / "caf\xE9.txt").string();  // Latin-1 byte in the file name
  answer({odd});
  auto got = desktop::save_blob(app_, blob("x", "cafe.txt"));
  ASSERT_TRUE(got) << got.error();
  // The lone byte E9 is not valid UTF-8, so the answer carries U+FFFD (EF BF BD) in its place. The
  // answered path therefore differs from the name on disk.
  EXPECT_EQ(*got, Json((dir_ / "caf\xEF\xBF\xBD.txt").string()));
  EXPECT_EQ(slurp(odd), "x");  // written at the real path
}

TEST_F(FileCommands, PickFileAnswersThePathOrNull) {
  answer({"/home/me/a.pdf", "cancel", "not-a-path"});
  EXPECT_EQ(*desktop::pick_file(app_), Json("/home/me/a.pdf"));
  EXPECT_EQ(*desktop::pick_file(app_), Json(nullptr));
  // Unlike save_blob, pick_file turns a location without a path into null and not into an error.
  EXPECT_EQ(*desktop::pick_file(app_), Json(nullptr));
}

}  // namespace
