// The HTTP plug-in against a loopback server: answers, streamed bodies,
// redirects checked against the scope on every hop, and refusals.
#include "framework/plugins/http_plugin.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "framework/text.hpp"
#include "support/local_http_server.hpp"
#include "support/plugin_test_app.hpp"

namespace {

// Copies the request body out before the GBytes reference is released. For an empty body the data
// pointer may be null, and a std::string must not be built from a null pointer, hence the fallback
// to "".
std::string body_of(SoupServerMessage* msg) {
  auto* body = soup_server_message_get_request_body(msg);
  GBytes* bytes = soup_message_body_flatten(body);
  gsize n = 0;
  auto* p = static_cast<const char*>(g_bytes_get_data(bytes, &n));
  std::string out(p ? p : "", n);
  g_bytes_unref(bytes);
  return out;
}

// Runs the plug-in against a real server on the loopback address. The handlers that capture `this`
// read `big_` and the port when a request arrives, not when the table is built, so `big_` can
// still be filled in the constructor body. A test may change `scopes_` or replace `plugin_`
// between calls.
class HttpPluginTest : public ::testing::Test {
 protected:
  // The routes cover one behaviour each. /never pauses its message so that no answer goes out,
  // /nothing answers 204, and /empty answers 200 with a body of no bytes. The plug-in gets an
  // unread limit of 1000 ms, so tests can wait past it.
  HttpPluginTest()
      : server_({
            {"/hello",
             [](SoupServerMessage* m) {
               // 0xE9 is "é" in Latin-1 but an incomplete sequence in UTF-8. It gives the tests a
               // header value that cannot go into JSON unchanged.
               soup_message_headers_append(soup_server_message_get_response_headers(m), "x-latin1", "caf\xe9");
               LocalHttpServer::reply(m, 200, "hello there", "text/plain");
             }},
            {"/echo",
             [](SoupServerMessage* m) {
               // A missing header is echoed as "-", so a reply always has the shape "METHOD header
               // body" and an absent value still shows.
               const char* h = soup_message_headers_get_one(soup_server_message_get_request_headers(m), "x-test");
               LocalHttpServer::reply(
                   m, 201, std::string(soup_server_message_get_method(m)) + " " + (h ? h : "-") + " " + body_of(m));
             }},
            {"/big", [this](SoupServerMessage* m) { LocalHttpServer::reply(m, 200, big_); }},
            {"/to-hello", [](SoupServerMessage* m) { LocalHttpServer::redirect(m, 302, "/hello"); }},
            {"/see-other", [](SoupServerMessage* m) { LocalHttpServer::redirect(m, 303, "/echo"); }},
            {"/to-outside",
             [this](SoupServerMessage* m) {
               LocalHttpServer::redirect(m, 307, "http://localhost:" + std::to_string(server_.port()) + "/hello");
             }},
            {"/loop", [](SoupServerMessage* m) { LocalHttpServer::redirect(m, 302, "/loop"); }},
            {"/credentials",
             [](SoupServerMessage* m) {
               auto* h = soup_server_message_get_request_headers(m);
               // Gives "-" for a header that did not arrive. With all three present the reply
               // reads "Bearer secret|s=1|kept".
               auto one = [h](const char* name) {
                 const char* v = soup_message_headers_get_one(h, name);
                 return std::string(v ? v : "-");
               };
               LocalHttpServer::reply(m, 200, one("Authorization") + "|" + one("Cookie") + "|" + one("x-test"));
             }},
            {"/to-credentials", [](SoupServerMessage* m) { LocalHttpServer::redirect(m, 307, "/credentials"); }},
            {"/to-other-origin",
             [this](SoupServerMessage* m) {
               LocalHttpServer::redirect(m, 307, "http://localhost:" + std::to_string(server_.port()) + "/credentials");
             }},
            {"/never", [](SoupServerMessage* m) { soup_server_message_pause(m); }},
            {"/nothing", [](SoupServerMessage* m) { soup_server_message_set_status(m, 204, nullptr); }},
            {"/empty", [](SoupServerMessage* m) { LocalHttpServer::reply(m, 200, ""); }},
        }),
        plugin_(make_http_plugin({}, std::chrono::milliseconds(1000))) {
    // 1 << 20 is 1,048,576 bytes, sixteen times the 64 KiB limit of a single piece.
    big_.resize(1 << 20);
    // The bytes run 7, 38, 69 and so on, and repeat after 256 because 31 is odd. Data shifted by a
    // few bytes therefore no longer compares equal.
    for (std::size_t i = 0; i < big_.size(); ++i) big_[i] = static_cast<char>(i * 31 + 7);
    scopes_.allow.push_back(Json{{"url", "http://127.0.0.1:*/*"}});
  }

  // Hands over `scopes_` as it is at this moment, so a scope added in a test counts from its next
  // call on. The result is the plug-in's answer itself; a test that must act while a command is
  // still waiting calls `invoke` instead.
  CommandResult call(std::string_view command, Json args) {
    return call_plugin(*plugin_, app_, command, std::move(args), scopes_);
  }

  // Keys in `extra` replace the defaults or add to them: {"method": "POST"} takes the place of
  // GET, while {"maxRedirections": 3} is added. The result holds the rid, and nothing has been
  // read yet.
  CommandResult fetch(const std::string& path, Json extra = Json::object()) {
    Json config = {{"method", "GET"}, {"url", server_.url(path)}};
    config.update(extra);
    return call("fetch", Json{{"clientConfig", config}});
  }

  // Joins the pieces until the empty one that ends the body. `pieces`, when given, counts the
  // non-empty ones. A failed read records a test failure and returns what has arrived so far, so
  // the loop cannot spin on an error.
  std::string read_all(std::uint32_t rid, std::size_t* pieces = nullptr) {
    std::string out;
    for (;;) {
      auto piece = call("fetch_read_body", Json{{"rid", rid}});
      // EXPECT and not ASSERT: the fatal form returns without a value, which does not compile in a
      // function that returns a string.
      EXPECT_TRUE(piece.has_value()) << piece.error();
      if (!piece || !piece->is_binary()) return out;
      const auto& bytes = piece->get_binary();
      EXPECT_LE(bytes.size(), 64u * 1024u);
      if (bytes.empty()) return out;
      if (pieces) ++*pieces;
      out.append(bytes.begin(), bytes.end());
    }
  }

  // Declared before `server_`, so it is destroyed after it and outlives the handler that sends it.
  std::string big_;
  LocalHttpServer server_;
  PluginTestApp app_;
  // Declared after `server_` and `app_`, so the plug-in is destroyed while both still exist.
  std::unique_ptr<Plugin> plugin_;
  CommandScopes scopes_;
};

TEST_F(HttpPluginTest, FetchesSendsAndStreamsTheBody) {
  auto rid = fetch("/hello");
  ASSERT_TRUE(rid.has_value()) << rid.error();
  auto head = call("fetch_send", Json{{"rid", *rid}});
  ASSERT_TRUE(head.has_value()) << head.error();
  EXPECT_EQ((*head)["status"], 200);
  EXPECT_EQ((*head)["statusText"], "OK");
  EXPECT_EQ((*head)["url"], server_.url("/hello"));
  bool has_type = false;
  for (const auto& h : (*head)["headers"]) has_type = has_type || (h[0] == "Content-Type" && h[1] == "text/plain");
  EXPECT_TRUE(has_type);
  bool latin1 = false;
  // EF BF BD is U+FFFD, the replacement character, in UTF-8. The one byte E9 has become that
  // character, and the ASCII letters before it are kept.
  for (const auto& h : (*head)["headers"]) latin1 = latin1 || (h[0] == "x-latin1" && h[1] == "caf\xef\xbf\xbd");
  EXPECT_TRUE(latin1);
  EXPECT_NO_THROW((void)head->dump());  // a header that is not UTF-8 still encodes
  // Reads with the rid from the head, not the one from `fetch`, which checks that the answer names
  // a usable resource.
  EXPECT_EQ(read_all((*head)["rid"].get<std::uint32_t>()), "hello there");
}

// The data 104, 105 are the bytes of "hi", so the echo of method, x-test and body must read "POST
// 42 hi".
TEST_F(HttpPluginTest, SendsMethodHeadersAndBody) {
  auto rid = fetch("/echo", Json{{"method", "POST"},
                                 {"headers", Json::array({Json::array({"x-test", "42"})})},
                                 {"data", Json::array({104, 105})}});
  ASSERT_TRUE(rid.has_value());
  auto head = call("fetch_send", Json{{"rid", *rid}});
  ASSERT_TRUE(head.has_value()) << head.error();
  EXPECT_EQ((*head)["status"], 201);
  EXPECT_EQ(read_all(*rid), "POST 42 hi");
}

TEST_F(HttpPluginTest, LargeBodyArrivesInPieces) {
  auto rid = fetch("/big");
  ASSERT_TRUE(rid.has_value());
  ASSERT_TRUE(call("fetch_send", Json{{"rid", *rid}}).has_value());
  std::size_t pieces = 0;
  EXPECT_EQ(read_all(*rid, &pieces), big_);
  // 1,048,576 / 65,536 = 16, so a body cut at the limit needs at least 16 pieces. More are
  // allowed, because a read may return less than a full piece.
  EXPECT_GE(pieces, 16u);
}

TEST_F(HttpPluginTest, FollowsRedirectsInsideTheScope) {
  auto rid = fetch("/to-hello");
  auto head = call("fetch_send", Json{{"rid", *rid}});
  ASSERT_TRUE(head.has_value()) << head.error();
  // The head names the address that finally answered, not the one that was asked for.
  EXPECT_EQ((*head)["url"], server_.url("/hello"));
  EXPECT_EQ(read_all(*rid), "hello there");

  // The expected "GET - " ends in a space with nothing behind it: the "x" sent with the POST would
  // have stood there. The "-" only means that this request carried no x-test header.
  auto post = fetch("/see-other", Json{{"method", "POST"}, {"data", "x"}});
  ASSERT_TRUE(call("fetch_send", Json{{"rid", *post}}).has_value());
  EXPECT_EQ(read_all(*post), "GET - ");  // a 303 turns the POST into a GET without body
}

TEST_F(HttpPluginTest, RefusesEveryHopOutsideTheScope) {
  auto outside = "http://localhost:" + std::to_string(server_.port()) + "/hello";
  // The first address is checked by `fetch` itself, so no rid is made. A redirect target is not
  // known until the server answers, so that refusal comes from `fetch_send`, with the same text.
  EXPECT_EQ(call("fetch", Json{{"clientConfig", {{"url", outside}}}}).error(),
            "url not allowed on the configured scope: " + outside);
  auto rid = fetch("/to-outside");
  ASSERT_TRUE(rid.has_value());
  EXPECT_EQ(call("fetch_send", Json{{"rid", *rid}}).error(), "url not allowed on the configured scope: " + outside);
  // /loop redirects to itself without end. Each hop is inside the scope, so only the limit of 3
  // can stop it.
  auto looping = fetch("/loop", Json{{"maxRedirections", 3}});
  EXPECT_EQ(call("fetch_send", Json{{"rid", *looping}}).error(), "too many redirects");
}

TEST_F(HttpPluginTest, CredentialsFollowARedirectOnlyWithinTheOrigin) {
  // With localhost in the scope the hop to the other origin is followed. What remains to be seen
  // is which headers travel with it.
  scopes_.allow.push_back(Json{{"url", "http://localhost:*/*"}});
  // "cookie" is written in lower case while the handler asks for "Cookie": header names compare
  // without regard to case, and the plug-in must drop the name in this spelling too.
  const Json headers = Json::array({Json::array({"Authorization", "Bearer secret"}), Json::array({"cookie", "s=1"}),
                                    Json::array({"x-test", "kept"})});
  struct Case {
    const char* path;
    const char* seen;
  };
  for (auto c : {Case{"/credentials", "Bearer secret|s=1|kept"}, Case{"/to-credentials", "Bearer secret|s=1|kept"},
                 Case{"/to-other-origin", "-|-|kept"}}) {
    auto rid = fetch(c.path, Json{{"headers", headers}});
    ASSERT_TRUE(rid.has_value()) << c.path;
    auto head = call("fetch_send", Json{{"rid", *rid}});
    ASSERT_TRUE(head.has_value()) << c.path << ": " << head.error();
    EXPECT_EQ(read_all(*rid), c.seen) << c.path;
  }
}

TEST_F(HttpPluginTest, ResponsesLeftUnreadAreFreedAndTheHostStaysReachable) {
  // Two big bodies nobody reads hold both connections to the host until the limit frees them.
  std::vector<std::uint32_t> unread;
  // Each request is sent and its head awaited, but the 1 MiB body is left alone, so the response
  // cannot complete and keeps its connection.
  for (int i = 0; i < 2; ++i) {
    auto rid = fetch("/big");
    ASSERT_TRUE(rid.has_value());
    ASSERT_TRUE(call("fetch_send", Json{{"rid", *rid}}).has_value());
    unread.push_back(rid->get<std::uint32_t>());
  }
  auto rid = fetch("/hello");
  auto head = call("fetch_send", Json{{"rid", *rid}});
  // This send has to wait for a free connection, so its success shows that the limit has released
  // one.
  ASSERT_TRUE(head.has_value()) << head.error();
  EXPECT_EQ(read_all(*rid), "hello there");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // past the limit, however fast the host was reached
  for (auto gone : unread) {
    auto read = call("fetch_read_body", Json{{"rid", gone}});
    ASSERT_FALSE(read.has_value()) << gone;
    EXPECT_EQ(read.error(), concat("resource id ", gone, " is invalid"));
  }

  // A body read piece by piece, each within the limit, is not cut off.
  auto slow = fetch("/big");
  ASSERT_TRUE(call("fetch_send", Json{{"rid", *slow}}).has_value());
  std::string got;
  for (;;) {
    // With full pieces the pauses come at 0, 65,536 and 131,072 bytes. Each lasts 300 ms, well
    // under the 1000 ms limit that every read starts anew. From 196,608 bytes on the loop reads
    // without pausing, which keeps the test short.
    std::this_thread::sleep_for(std::chrono::milliseconds(got.size() < 3 * 65536 ? 300 : 0));
    auto piece = call("fetch_read_body", Json{{"rid", *slow}});
    ASSERT_TRUE(piece.has_value()) << piece.error();
    if (piece->get_binary().empty()) break;
    got.append(piece->get_binary().begin(), piece->get_binary().end());
  }
  EXPECT_EQ(got, big_);
}

TEST_F(HttpPluginTest, AnswersWithoutABodyHoldNoConnection) {
  // Pages skip reading a body they know is empty (a 204, a HEAD): such answers must not keep the
  // host's two connections until the unread limit. This plug-in's limit outlasts the wait for an
  // answer, so a held connection shows as a request that is never answered.
  auto patient = make_http_plugin({}, std::chrono::minutes(5));
  // Does what `call` does, but for `patient`; the application and the scopes are the fixture's
  // own.
  auto ask = [&](std::string_view command, Json args) {
    return call_plugin(*patient, app_, command, std::move(args), scopes_);
  };
  struct Case {
    const char* method;
    const char* path;
  };
  // Three ways to have no body: a status that forbids one, a GET whose body has length zero, and a
  // HEAD, which gets the headers of "hello there" without the text.
  for (auto c : {Case{"POST", "/nothing"}, Case{"GET", "/empty"}, Case{"HEAD", "/hello"}}) {
    // Three rounds against two connections: if unread answers kept theirs, the third send would
    // find none free.
    for (int i = 0; i < 3; ++i) {
      auto rid = ask("fetch", Json{{"clientConfig", {{"method", c.method}, {"url", server_.url(c.path)}}}});
      ASSERT_TRUE(rid.has_value()) << rid.error();
      auto head = ask("fetch_send", Json{{"rid", *rid}});
      ASSERT_TRUE(head.has_value()) << c.method << " " << c.path << " #" << i << ": " << head.error();
    }
    // One left so is still read as an empty body, once.
    auto rid = ask("fetch", Json{{"clientConfig", {{"method", c.method}, {"url", server_.url(c.path)}}}});
    ASSERT_TRUE(ask("fetch_send", Json{{"rid", *rid}}).has_value());
    auto piece = ask("fetch_read_body", Json{{"rid", *rid}});
    ASSERT_TRUE(piece.has_value()) << piece.error();
    EXPECT_TRUE(piece->get_binary().empty());
    // The empty piece ended the body and with it the resource, so a second read meets an unknown
    // rid.
    EXPECT_FALSE(ask("fetch_read_body", Json{{"rid", *rid}}).has_value());
  }
}

TEST_F(HttpPluginTest, APageThatGoesAwayLeavesNothingBehind) {
  auto mine = fetch("/big");
  ASSERT_TRUE(call("fetch_send", Json{{"rid", *mine}}).has_value());
  plugin_->page_unloaded(app_, "other");  // another window's page
  // The unloading of "other" must not touch this request, which counts as belonging to "main". The
  // body is still only partly read here, so the next unload has something to cancel.
  EXPECT_TRUE(call("fetch_read_body", Json{{"rid", *mine}}).has_value());
  plugin_->page_unloaded(app_, "main");
  auto read = call("fetch_read_body", Json{{"rid", *mine}});
  ASSERT_FALSE(read.has_value());
  EXPECT_EQ(read.error(), concat("resource id ", *mine, " is invalid"));
  // This request has a rid but was not sent when the page goes. It must be forgotten as well, so
  // the later send finds no such resource and does not start waiting on /never.
  auto waiting = fetch("/never");
  plugin_->page_unloaded(app_, "main");
  auto sent = call("fetch_send", Json{{"rid", *waiting}});
  ASSERT_FALSE(sent.has_value());
  EXPECT_EQ(sent.error(), concat("resource id ", *waiting, " is invalid"));
}

TEST_F(HttpPluginTest, GoingAwayWithRequestsInFlightEndsThemCleanly) {
  // The application quits (the plug-in goes, from the main thread) while
  // requests are in every phase: answered and unread, half read, unanswered.
  auto unread = fetch("/big");
  ASSERT_TRUE(call("fetch_send", Json{{"rid", *unread}}).has_value());
  auto half = fetch("/big");
  ASSERT_TRUE(call("fetch_send", Json{{"rid", *half}}).has_value());
  auto piece = call("fetch_read_body", Json{{"rid", *half}});
  ASSERT_TRUE(piece.has_value()) << piece.error();
  EXPECT_FALSE(piece->get_binary().empty());
  auto waiting = fetch("/never");
  ASSERT_TRUE(waiting.has_value());
  // A promise cannot be copied, and a callback that holds one directly could not be either. The
  // shared pointer allows copies and keeps the promise alive until the answer comes.
  auto answered = std::make_shared<std::promise<CommandResult>>();
  Invocation send;
  send.command = "plugin:http|fetch_send";
  send.payload = Json{{"rid", *waiting}};
  // Goes through `invoke` because /never sends no answer: `call` would have to wait for one and
  // the test could not reach the reset.
  plugin_->invoke(app_, "fetch_send", send, scopes_,
                  Responder([answered](CommandResult r) { answered->set_value(r); }));

  // Destroys the plug-in with the send still open. The responder must be answered all the same, or
  // the page would wait for ever.
  plugin_.reset();
  auto told = answered->get_future();
  // A bounded wait, so a lost answer fails the test and does not hang it.
  ASSERT_EQ(told.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(told.get().error(), "Request cancelled");  // the page's wait ends, with a reason

  // The server is none the worse: a new plug-in is answered at once.
  plugin_ = make_http_plugin({}, std::chrono::milliseconds(1000));
  auto again = fetch("/hello");
  ASSERT_TRUE(call("fetch_send", Json{{"rid", *again}}).has_value());
  EXPECT_EQ(read_all(*again), "hello there");
}

TEST_F(HttpPluginTest, RefusesBadArgumentsAndUnknownResources) {
  // No request was made in this test yet, so 999 is a number the plug-in has not given out.
  EXPECT_EQ(call("fetch_send", Json{{"rid", 999}}).error(), "resource id 999 is invalid");
  EXPECT_FALSE(call("fetch", Json{{"clientConfig", "x"}}).has_value());
  // A header name may not contain a space. The refusal comes from `fetch`, before anything is
  // sent.
  EXPECT_FALSE(fetch("/hello", Json{{"headers", Json::array({Json::array({"bad header", "x"})})}}).has_value());
  // A line break inside a value would end the header and start another one, here "Injected: 1".
  EXPECT_FALSE(fetch("/hello", Json{{"headers", Json::array({Json::array({"x-a", "a\r\nInjected: 1"})})}}).has_value());
  // The method stands first on the request line and is ended by a space, so "GET /x" would bring
  // its own path along.
  EXPECT_FALSE(fetch("/hello", Json{{"method", "GET /x"}}).has_value());
  auto rid = fetch("/hello");
  EXPECT_TRUE(call("fetch_cancel", Json{{"rid", *rid}}).has_value());
  // Cancelling before the send forgets the rid, so the send is told of an unknown resource. A send
  // already waiting is told "Request cancelled".
  EXPECT_EQ(call("fetch_send", Json{{"rid", *rid}}).error(), concat("resource id ", *rid, " is invalid"));
  EXPECT_FALSE(call("no_such_command", Json::object()).has_value());
}

TEST_F(HttpPluginTest, CancelEndsAWaitingSend) {
  auto rid = fetch("/never");
  ASSERT_TRUE(rid.has_value());
  auto answered = std::make_shared<std::promise<CommandResult>>();
  Invocation send;
  send.command = "plugin:http|fetch_send";
  send.payload = Json{{"rid", *rid}};
  // The send must be under way when the cancel arrives, so it is started without waiting for its
  // result.
  plugin_->invoke(app_, "fetch_send", send, scopes_,
                  Responder([answered](CommandResult r) { answered->set_value(r); }));
  EXPECT_TRUE(call("fetch_cancel", Json{{"rid", *rid}}).has_value());
  EXPECT_EQ(answered->get_future().get().error(), "Request cancelled");
}

}  // namespace
