// The updater against a local HTTPS server whose certificate only this test
// trusts: finds, verifies and installs a signed newer package, and refuses
// everything else without touching the program.
#include "framework/plugins/updater_plugin.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "support/local_http_server.hpp"
#include "support/minisign_signer.hpp"
#include "support/plugin_test_app.hpp"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are. A missing file reads as an empty string, so a
// comparison fails instead of throwing.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The server's handlers look up the manifest and package when a request comes in, so a test can
// change what is served after its plug-in is made. Each test gets its own directory, keys and
// server.
class UpdaterTest : public ::testing::Test {
 protected:
  // The handlers capture `this` and run on requests only, so package_ may be filled in the body
  // below. "/pkg-tampered" adds one byte to the signed package, which leaves the signature as the
  // only thing that can tell the two apart.
  UpdaterTest()
      : dir_(make_temp_dir()),
        server_(
            {
                {"/update.json",
                 [this](SoupServerMessage* m) { LocalHttpServer::reply(m, 200, manifest(), "application/json"); }},
                {"/pkg", [this](SoupServerMessage* m) { LocalHttpServer::reply(m, 200, package_); }},
                {"/pkg-tampered", [this](SoupServerMessage* m) { LocalHttpServer::reply(m, 200, package_ + "!"); }},
                {"/gone", [](SoupServerMessage* m) { LocalHttpServer::reply(m, 404, "no"); }},
            },
            dir_.string()) {
    fs::create_directories(dir_ / "bin");
    std::ofstream(exe()) << "old program";
    package_ = std::string(300000, '\0');
    // The pattern repeats every 251 bytes, out of step with power-of-two buffers (byte 256 holds
    // 5, not 0), so a lost or swapped block changes the content.
    for (std::size_t i = 0; i < package_.size(); ++i) package_[i] = static_cast<char>(i % 251);
  }
  ~UpdaterTest() override { fs::remove_all(dir_); }

  static fs::path make_temp_dir() {
    // mkdtemp writes the final name over the X's, so it needs a mutable string.
    std::string t = (fs::temp_directory_path() / "zo-updater-XXXXXX").string();
    return mkdtemp(t.data());
  }
  fs::path exe() const { return dir_ / "bin" / "zentrova-one"; }

  std::string manifest() {
    // The copy is made under the lock, so a handler on another thread cannot read the text while
    // serve() replaces it.
    std::lock_guard lock(mutex_);
    return manifest_;
  }
  // The signature is independent of the path, so a test can pair a package with a signature that
  // does not belong to it. The platform key equals the default `target` of UpdaterSettings, which
  // updater() leaves alone.
  void serve(std::string version, std::string path, std::string signature) {
    std::lock_guard lock(mutex_);
    manifest_ = Json{{"version", version},
                     {"notes", "Better calls"},
                     {"pub_date", "2026-12-01T10:00:00Z"},
                     {"platforms", {{"linux-x86_64", {{"url", server_.url(path, true)}, {"signature", signature}}}}}}
                    .dump();
  }
  void serve_text(std::string text) {
    std::lock_guard lock(mutex_);
    manifest_ = std::move(text);
  }

  // An empty endpoint means the local server's manifest. For `ca` the default is a marker word
  // instead, because an empty value must reach the settings as it is to leave the test's
  // certificate out.
  std::unique_ptr<Plugin> updater(std::string endpoint = {}, std::string ca = "use-server") {
    UpdaterSettings s;
    s.endpoint = endpoint.empty() ? server_.url("/update.json", true) : endpoint;
    s.public_key = signer_.public_key_setting();
    s.current_version = "1.3.9";
    s.executable = exe();
    s.network.ca_file = ca == "use-server" ? server_.cert_file() : ca;
    return make_updater_plugin(std::move(s));
  }

  // Runs check and then download_and_install; answers the first failure.
  CommandResult check_and_install(Plugin& p) {
    auto offer = call_plugin(p, app_, "check", Json::object());
    // A null offer comes back as a success, so a test that expects a refusal also fails when
    // nothing was offered.
    if (!offer || offer->is_null()) return offer;
    return call_plugin(p, app_, "download_and_install", Json{{"rid", (*offer)["rid"]}});
  }

  // One entry means just the program itself: no staged or partial package was left beside it.
  std::size_t files_in_bin() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_ / "bin"), {}));
  }

  // The order matters: server_ takes dir_ in its constructor and its handlers use mutex_,
  // manifest_ and package_, so it is declared after them and destroyed before them.
  fs::path dir_;
  std::mutex mutex_;
  std::string manifest_, package_;
  // updater() configures the key of signer_; other_ makes signatures that are well formed but come
  // from a key the plug-in was not given.
  TestSigner signer_, other_;
  LocalHttpServer server_;
  PluginTestApp app_;
};

TEST_F(UpdaterTest, InstallsASignedNewerPackage) {
  serve("1.4.0", "/pkg", signer_.signature_setting(package_));
  auto plugin = updater();
  auto offer = call_plugin(*plugin, app_, "check", Json::object());
  ASSERT_TRUE(offer.has_value()) << offer.error();
  EXPECT_EQ((*offer)["version"], "1.4.0");
  EXPECT_EQ((*offer)["currentVersion"], "1.3.9");
  EXPECT_EQ((*offer)["body"], "Better calls");
  auto done = call_plugin(*plugin, app_, "download", Json{{"rid", (*offer)["rid"]}});
  ASSERT_TRUE(done.has_value()) << done.error();
  EXPECT_EQ(read_file(exe()), "old program");  // downloaded, not yet installed
  done = call_plugin(*plugin, app_, "install", Json{{"rid", (*offer)["rid"]}});
  ASSERT_TRUE(done.has_value()) << done.error();
  EXPECT_EQ(read_file(exe()), package_);
  struct stat st {};
  ASSERT_EQ(stat(exe().c_str(), &st), 0);
  // The old program was created by an ofstream, which sets no execute bit, so the bit must come
  // from the install.
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  EXPECT_EQ(files_in_bin(), 1u);

  auto events = app_.events();
  // Asserted, not expected: front() and back() need a non-empty list.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front().second["event"], "Started");
  EXPECT_EQ(events.front().second["contentLength"], package_.size());
  EXPECT_EQ(events.back().second["event"], "Finished");
  std::size_t total = 0;
  for (const auto& [name, payload] : events) {
    EXPECT_EQ(name, kUpdaterProgressEvent);
    if (payload["event"] == "Progress") total += payload["chunkLength"].get<std::size_t>();
  }
  // How the download is split into chunks is left open; only the sum, 300000, is fixed.
  EXPECT_EQ(total, package_.size());
}

TEST_F(UpdaterTest, OffersNothingForTheSameOrAnOlderVersion) {
  auto plugin = updater();
  // A pre-release of 1.4.0 ranks below 1.4.0 but still above the running 1.3.9, so it is the one
  // version here that must be offered.
  for (auto version : {"1.3.9", "1.3.8", "1.4.0-rc.1+x" /* newer */, "0.9.0"}) {
    serve(version, "/pkg", signer_.signature_setting(package_));
    auto offer = call_plugin(*plugin, app_, "check", Json::object());
    ASSERT_TRUE(offer.has_value()) << offer.error();
    EXPECT_EQ(offer->is_null(), std::string(version) != "1.4.0-rc.1+x") << version;
  }
}

TEST_F(UpdaterTest, RefusesBadUpdatesAndKeepsTheProgram) {
  std::string tampered_comment = signer_.signature_file(package_, "timestamp:1\tfile:pkg");
  // Swaps one digit and keeps the length. The package signature still fits, so the refusal has to
  // come from the separate signature that covers the trusted comment.
  tampered_comment.replace(tampered_comment.find("timestamp:1"), 11, "timestamp:9");
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string error;  // a prefix of the refusal
  };
  // Each row spoils one thing. The lambdas run inside the loop, just before the check, so a row
  // replaces the manifest of the row before it.
  const Case table[] = {
      {"malformed manifest", [&] { serve_text("{not json"); }, "the update manifest is malformed: not JSON"},
      {"missing signature", [&] { serve("1.4.0", "/pkg", ""); }, "the update for linux-x86_64 carries no signature"},
      {"other key", [&] { serve("1.4.0", "/pkg", other_.signature_setting(package_)); },
       "the update is signed with another key"},
      {"tampered package", [&] { serve("1.4.0", "/pkg-tampered", signer_.signature_setting(package_)); },
       "the update signature does not match the package"},
      {"tampered trusted comment", [&] { serve("1.4.0", "/pkg", TestSigner::to_base64(tampered_comment)); },
       "the update signature's trusted comment does not match"},
      {"broken download", [&] { serve("1.4.0", "/gone", signer_.signature_setting(package_)); },
       "the update download failed: the server answered 404"},
  };
  // One plug-in serves all rows, so a refusal must not leave anything behind that changes the next
  // answer.
  auto plugin = updater();
  for (const auto& c : table) {
    c.arrange();
    auto r = check_and_install(*plugin);
    ASSERT_FALSE(r.has_value()) << c.name;
    EXPECT_TRUE(r.error().starts_with(c.error)) << c.name << ": " << r.error();
    EXPECT_EQ(read_file(exe()), "old program") << c.name;
    EXPECT_EQ(files_in_bin(), 1u) << c.name;
  }
}

TEST_F(UpdaterTest, RefusesUnreachableUntrustedAndPlainEndpoints) {
  // The update itself is valid, so the failures below come from the connection or the endpoint.
  serve("1.4.0", "/pkg", signer_.signature_setting(package_));
  // The system's trust store does not know the test's certificate.
  auto untrusted = call_plugin(*updater({}, ""), app_, "check", Json::object());
  ASSERT_FALSE(untrusted.has_value());
  EXPECT_TRUE(untrusted.error().starts_with("the update server cannot be reached: ")) << untrusted.error();
  auto unreachable = call_plugin(*updater("https://127.0.0.1:1/update.json"), app_, "check", Json::object());
  ASSERT_FALSE(unreachable.has_value());
  EXPECT_TRUE(unreachable.error().starts_with("the update server cannot be reached: ")) << unreachable.error();
  // Same closed port as above, yet another error: the scheme is refused before a connection is
  // tried.
  auto plain = call_plugin(*updater("http://127.0.0.1:1/update.json"), app_, "check", Json::object());
  EXPECT_EQ(plain.error(), "the update endpoint must use HTTPS");
  // A new plug-in has made no offer, so no resource id is valid until a check returns one.
  EXPECT_EQ(call_plugin(*updater(), app_, "install", Json{{"rid", 7}}).error(), "resource id 7 is invalid");
  EXPECT_EQ(read_file(exe()), "old program");
}

}  // namespace
