/*
 * Runs the download command and the HTTP stream beneath it against a local test server, with
 * scripted file dialogs in place of real ones. The first fixture gives a test its own directory, a
 * known body and a helper that runs the command and returns its answer; the tests then look at the
 * answer, the directory, the dialogs and the requests the server saw. The second fixture opens the
 * stream directly with short limits, to check pauses, silence and cancelling.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "desktop/desktop_commands.hpp"
#include "desktop/http_stream.hpp"
#include "fake_app_handle.hpp"
#include "test_http_server.hpp"

namespace {

namespace fs = std::filesystem;

// Steps through the alphabet by 7 and shifts by one letter after each 251 bytes, so the text does
// not simply repeat every 26 bytes. Index 1 gives 'h'; index 251 gives (1757 + 1) % 26 = 16, 'q',
// where the plain step would give 'p'.
std::string pattern(std::size_t size) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
  return s;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  // Directory order is unspecified, so the names are sorted before tests compare them.
  std::sort(out.begin(), out.end());
  return out;
}

class DownloadFile : public testing::Test {
 protected:
  void SetUp() override {
    std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '_');  // parameterised names hold a slash
    // The process id and test name keep parallel runs apart: process 42 running FollowsARedirect
    // gets "zo-download-42-FollowsARedirect".
    dir_ = fs::temp_directory_path() / ("zo-download-" + std::to_string(::getpid()) + "-" + test);
    // Process ids are reused, so a directory left by an earlier run is cleared first; the tests
    // compare its full listing.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    target_ = dir_ / "chosen.bin";
    body_ = pattern(300 * 1024);
    server_.route("/file", [this](int fd) {
      TestHttpServer::send_all(fd, TestHttpServer::head("200 OK", body_.size()));
      // The 307200 bytes go out as 30 pieces of 10000 and a last one of 7200, so the client has to
      // put the body together from several sends.
      for (std::size_t at = 0; at < body_.size(); at += 10000)
        if (!TestHttpServer::send_all(fd, std::string_view(body_).substr(at, 10000))) return;
    });
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the command body on a worker, as the dispatcher does.
  CommandResult download(const std::string& url, const std::string& file_name, std::vector<std::string> answers) {
    // Fresh dialogs for each call, so their counts and suggested names cover the latest download
    // alone. The member keeps them readable after the call returns.
    dialogs_ = std::make_shared<ScriptedFileDialogs>(std::move(answers));
    FakeAppHandle app;
    use_services(app, std::make_shared<MemorySecretStore>(), dialogs_);
    Invocation call;
    call.command = "download_file";
    call.payload = Json{{"url", url}, {"fileName", file_name}};
    // The answer comes through the responder, not a return value. A promise takes one value, so a
    // second reply would throw.
    std::promise<CommandResult> answer;
    auto got = answer.get_future();
    std::thread worker([&] {
      desktop::download_file(app, std::move(call), Responder([&](CommandResult r) { answer.set_value(std::move(r)); }));
    });
    // The thread uses locals of this function by reference, so it must be joined before they go
    // away.
    worker.join();
    return got.get();
  }

  TestHttpServer server_;
  fs::path dir_, target_;
  std::string body_;
  std::shared_ptr<ScriptedFileDialogs> dialogs_;
};

TEST_F(DownloadFile, StreamsTheBodyToTheChosenPath) {
  auto got = download(server_.url("/file"), "report.pdf", {target_.string()});
  ASSERT_TRUE(got) << got.error();
  EXPECT_EQ(*got, Json(target_.string()));
  EXPECT_EQ(slurp(target_), body_);
  // Listing the directory, not just the target, would also reveal a leftover temporary file.
  EXPECT_EQ(names_in(dir_), std::vector<std::string>{"chosen.bin"});
  EXPECT_EQ(dialogs_->suggested_names(), std::vector<std::string>{"report.pdf"});
  auto head = server_.last_request_head();
  EXPECT_NE(head.find("GET /file HTTP/1.1"), std::string::npos);
  EXPECT_NE(head.find("User-Agent: zentrova-one/1.3.9\r\n"), std::string::npos) << head;
  // The request must carry no cookies or credentials.
  EXPECT_EQ(head.find("Cookie"), std::string::npos);
  EXPECT_EQ(head.find("Authorization"), std::string::npos);
}

// The old text must be gone entirely, with the new body neither appended nor mixed in.
// DownloadFailure below covers transfers that do not complete.
TEST_F(DownloadFile, ReplacesAnExistingFileOnlyWhenComplete) {
  std::ofstream(target_) << "before";
  auto got = download(server_.url("/file"), "x", {target_.string()});
  ASSERT_TRUE(got) << got.error();
  EXPECT_EQ(slurp(target_), body_);
  EXPECT_EQ(names_in(dir_), std::vector<std::string>{"chosen.bin"});
}

TEST_F(DownloadFile, FollowsARedirect) {
  server_.route("/moved", [this](int fd) {
    // The redirect has an empty body, so the saved bytes can come only from the second address.
    TestHttpServer::send_all(fd, TestHttpServer::head("302 Found", 0, "Location: " + server_.url("/file") + "\r\n"));
  });
  auto got = download(server_.url("/moved"), "x", {target_.string()});
  ASSERT_TRUE(got) << got.error();
  EXPECT_EQ(slurp(target_), body_);
}

TEST_F(DownloadFile, ASlowDripCompletes) {
  server_.route("/drip", [](int fd) {
    TestHttpServer::send_all(fd, TestHttpServer::head("200 OK", 20 * 100));
    // Twenty pieces with 25 ms before each make the transfer last at least 500 ms. Each piece has
    // its own letter, 'A' to 'T', so a lost or misplaced one changes the result.
    for (int i = 0; i < 20; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
      if (!TestHttpServer::send_all(fd, std::string(100, static_cast<char>('A' + i)))) return;
    }
  });
  auto got = download(server_.url("/drip"), "x", {target_.string()});
  ASSERT_TRUE(got) << got.error();
  std::string want;
  for (int i = 0; i < 20; ++i) want += std::string(100, static_cast<char>('A' + i));
  EXPECT_EQ(slurp(target_), want);
}

// Each failure leaves the chosen file as it was and no temporary file behind.
struct Failure {
  const char* name;
  std::string path;  // route on the server
  std::string want;  // exact text, or empty for "any text"
  friend void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }
};

// DownloadFile already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class DownloadFailure : public DownloadFile, public testing::WithParamInterface<Failure> {};

// The three routes are registered for every case, and the case's path picks the one that is used.
TEST_P(DownloadFailure, LeavesTheChosenFileUntouched) {
  server_.route("/cut", [](int fd) {
    // Announces 200000 bytes but sends 70000, so the client can tell from the length that the body
    // is short.
    TestHttpServer::send_all(fd, TestHttpServer::head("200 OK", 200000));
    TestHttpServer::send_all(fd, std::string(70000, 'c'));  // then the connection drops
  });
  server_.route("/cut-chunked", [](int fd) {
    TestHttpServer::send_all(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
    // Chunk sizes are hexadecimal: 10000 announces 65536 bytes, and just 30000 follow before the
    // connection closes.
    TestHttpServer::send_all(fd, "10000\r\n" + std::string(30000, 'c'));
  });
  server_.route("/busy",
                [](int fd) { TestHttpServer::send_all(fd, TestHttpServer::head("503 Service Unavailable", 0)); });
  // The first pass has no target file and must leave the directory empty; the second puts a file
  // there and expects it back unchanged.
  for (bool existed : {false, true}) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // download starts.
    if (existed) std::ofstream(target_) << "precious";
    // An empty route stands for a port where nothing listens.
    std::string url = GetParam().path.empty() ? "http://127.0.0.1:1/" : server_.url(GetParam().path);
    auto got = download(url, "x", {target_.string()});
    ASSERT_FALSE(got);
    if (!GetParam().want.empty()) {
      EXPECT_EQ(got.error(), GetParam().want);
    }
    // Matters for the refused case, whose wording is not pinned: some text must still reach the
    // user.
    EXPECT_FALSE(got.error().empty());
    if (existed) {
      EXPECT_EQ(slurp(target_), "precious");
      EXPECT_EQ(names_in(dir_), std::vector<std::string>{"chosen.bin"});
    } else {
      EXPECT_TRUE(names_in(dir_).empty());
    }
  }
}

// A body cut short gives the same text whether its length was announced or it came in chunks. HTTP
// errors show the status code and reason.
INSTANTIATE_TEST_SUITE_P(Table, DownloadFailure,
                         testing::Values(Failure{"not_found", "/nothing-here", "Download failed (404 Not Found)"},
                                         Failure{"unavailable", "/busy", "Download failed (503 Service Unavailable)"},
                                         Failure{"cut_mid_stream", "/cut", "Connection terminated unexpectedly"},
                                         Failure{"cut_mid_chunk", "/cut-chunked", "Connection terminated unexpectedly"},
                                         Failure{"refused", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The dialog is scripted to accept, so a count of zero shows that the address was refused before
// the user was asked anything.
TEST_F(DownloadFile, RefusesOtherSchemesBeforeAnyDialog) {
  for (const char* url : {"ftp://127.0.0.1/file", "file:///etc/passwd", "javascript:alert(1)"}) {
    auto got = download(url, "x", {target_.string()});
    ASSERT_FALSE(got) << url;
    EXPECT_EQ(got.error(), "Download URL must use http or https") << url;
    EXPECT_EQ(dialogs_->shown(), 0) << url;
  }
  // Text that is no URL at all fails at the same early point, but its wording is left open.
  auto got = download("not a url", "x", {target_.string()});
  ASSERT_FALSE(got);
  EXPECT_FALSE(got.error().empty());
  EXPECT_EQ(dialogs_->shown(), 0);
  // Counts over the whole test: none of the four addresses led to a request.
  EXPECT_EQ(server_.requests(), 0);
}

// Cancelling is a success with a null answer, not an error. The dialog comes before the fetch, so
// the server sees no request.
TEST_F(DownloadFile, CancelledDialogFetchesNothing) {
  auto got = download(server_.url("/file"), "x", {"cancel"});
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, Json(nullptr));
  EXPECT_EQ(server_.requests(), 0);
  EXPECT_TRUE(names_in(dir_).empty());
}

// A chosen location that is no file path is an error, unlike a cancel, and it too is found before
// any request.
TEST_F(DownloadFile, LocationWithoutAPathIsRefused) {
  auto got = download(server_.url("/file"), "x", {"not-a-path"});
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error(), "Picked location is not a filesystem path");
  EXPECT_EQ(server_.requests(), 0);
}

TEST_F(DownloadFile, SuggestsTheLastPieceOfTheName) {
  // Both slash kinds split the name, and the last piece is trimmed at its ends but keeps inner
  // spaces. "folder/" leaves an empty piece and "  " a blank one, so both fall back to "download".
  for (auto [given, want] : std::vector<std::pair<std::string, std::string>>{{"folder/sub\\name.csv", "name.csv"},
                                                                             {"folder/", "download"},
                                                                             {"  ", "download"},
                                                                             {" a b.txt ", "a b.txt"}}) {
    // Cancelling ends the call right after the dialog, which is all this test needs.
    auto got = download(server_.url("/file"), given, {"cancel"});
    ASSERT_TRUE(got);
    EXPECT_EQ(dialogs_->suggested_names(), std::vector<std::string>{want}) << given;
  }
}

TEST(DownloadUserAgent, IsTheProductSlugAndVersion) { EXPECT_EQ(desktop::download_user_agent(), "zentrova-one/1.3.9"); }

}  // namespace

// The stream's limits: connecting has its own; a connected server may pause for
// up to the idle limit between pieces, however long the whole transfer takes.
class StreamLimitsTest : public testing::Test {
 protected:
  void TearDown() override { done_ = true; }  // lets stalled routes end before the server joins them
  // Declared before the server, so it is destroyed after it: routes still polling the flag while
  // the server shuts down read a live object.
  std::atomic<bool> done_{false};
  TestHttpServer server_;
};

// Reads until a zero count, which marks the end of the body. An error is passed on and the text
// gathered so far is dropped.
std::expected<std::string, std::string> read_whole(desktop::HttpStream& http) {
  std::string out;
  char buffer[4096];
  for (;;) {
    auto n = http.read(buffer, sizeof buffer);
    if (!n) return std::unexpected(n.error());
    if (*n == 0) return out;
    out.append(buffer, *n);
  }
}

TEST_F(StreamLimitsTest, APauseLongerThanTheConnectLimitButShorterThanTheIdleOneIsNoFailure) {
  server_.route("/pause", [](int fd) {
    TestHttpServer::send_all(fd, TestHttpServer::head("200 OK", 8));
    TestHttpServer::send_all(fd, "abcd");
    // The 1500 ms pause is three times the 500 ms connect limit below but well within the 10 s
    // idle limit, so a stream applying the wrong limit would fail here.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    TestHttpServer::send_all(fd, "efgh");
  });
  auto http =
      desktop::HttpStream::open(server_.url("/pause"), {std::chrono::milliseconds(500), std::chrono::seconds(10)});
  ASSERT_TRUE(http) << http.error();
  auto body = read_whole(*http);
  ASSERT_TRUE(body) << body.error();
  EXPECT_EQ(*body, "abcdefgh");
}

// The server goes quiet at two points: in the middle of the body, where a read fails, and before
// any response head, where open itself fails.
TEST_F(StreamLimitsTest, AServerSilentPastTheIdleLimitFailsTheDownload) {
  server_.route("/stall", [this](int fd) {
    TestHttpServer::send_all(fd, TestHttpServer::head("200 OK", 8));
    TestHttpServer::send_all(fd, "abcd");
    while (!done_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  });
  server_.route("/silent", [this](int) {
    while (!done_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  });
  // The connect limit comes first and the idle limit second. With 10 s against 400 ms, the "400
  // ms" in both texts shows which one ended the wait.
  const desktop::StreamLimits limits{std::chrono::seconds(10), std::chrono::milliseconds(400)};
  auto http = desktop::HttpStream::open(server_.url("/stall"), limits);
  ASSERT_TRUE(http) << http.error();
  auto body = read_whole(*http);
  ASSERT_FALSE(body);
  EXPECT_EQ(body.error(), "the server sent nothing for 400 ms");
  auto silent = desktop::HttpStream::open(server_.url("/silent"), limits);
  ASSERT_FALSE(silent);
  EXPECT_EQ(silent.error(), "the server sent nothing for 400 ms");
}

// The route sends half of its 8 bytes and then stalls, so the second read is waiting when another
// thread cancels after 200 ms.
TEST_F(StreamLimitsTest, StopEndsAStalledTransferAtOnce) {
  server_.route("/stall", [this](int fd) {
    TestHttpServer::send_all(fd, TestHttpServer::head("200 OK", 8));
    TestHttpServer::send_all(fd, "abcd");
    while (!done_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  });
  GCancellable* stop = g_cancellable_new();
  auto http = desktop::HttpStream::open(server_.url("/stall"), {}, stop);
  ASSERT_TRUE(http) << http.error();
  std::thread quitter([stop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    g_cancellable_cancel(stop);
  });
  auto body = read_whole(*http);
  // Joined before the assertions: a failed ASSERT returns from the test, and destroying a thread
  // that is still joinable would terminate the program.
  quitter.join();
  ASSERT_FALSE(body);
  EXPECT_EQ(body.error(), desktop::kDownloadCancelled);
  // A stop raised before the request is sent fetches nothing.
  auto later = desktop::HttpStream::open(server_.url("/stall"), {}, stop);
  ASSERT_FALSE(later);
  EXPECT_EQ(later.error(), desktop::kDownloadCancelled);
  // The test owns this reference and gives it up last, after both streams and the quitter thread
  // have used it.
  g_object_unref(stop);
}
