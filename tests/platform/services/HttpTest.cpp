// Web requests against a small HTTP server on 127.0.0.1 that the test runs itself, awaited in
// timed sequences of a real engine; and JSON records read from the answers.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Sequence.h"
#include "platform/services/Http.h"
#include "platform/services/JsonRecord.h"
#include "support/LocalHttpServer.h"

namespace fc {
namespace {
using Clock = std::chrono::steady_clock;
using test::HttpReply;

// A port with nothing listening on it: bound, then closed.
int RefusingPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  // Port 0 in the zeroed address asks the system to pick a free port, and getsockname then tells
  // which one it chose. The socket never listens, so a connection made after the close is refused.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  close(s);
  return ntohs(addr.sin_port);
}

// Asks whether the library is already in this process without loading it: with RTLD_NOLOAD, dlopen
// gives a handle only for a library that is present. A plain dlopen would load it and spoil the
// question.
bool CurlLoaded() {
  void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);  // only the reference that NOLOAD took
  return handle != nullptr;
}

// Kept outside the component because some tests destroy the Fetcher and must still learn whether
// its sequence went on. The fixture sets it back to 0 for each test.
int g_resumed = 0;  // sequences that got past their request

// Makes one request from a sequence and keeps the answer in its fields, where the test can look
// between frames.
class Fetcher : public Component {
 public:
  FC_COMPONENT(Fetcher)
  HttpResult result;
  bool done = false;
  double doneAt = -1;  // game time when the answer came

  // `url` is taken by value so that the text lives in the coroutine's own frame. A reference could
  // outlive the caller's string while the sequence is suspended.
  Sequence Fetch(std::string url, float timeout) {
    // Everything below this line runs only when the sequence is resumed with an answer. The
    // counter and `done` therefore prove a resume, not merely a finished request.
    result = co_await GetEngine().GetService<HttpClient>()->Get(std::move(url), timeout);
    ++g_resumed;
    done = true;
    doneAt = Time().time;
  }
};

// A record read by ReadJsonRecord: Fields pairs each JSON member name with the member that
// receives it.
struct StoreLinks {
  std::string android, ios;
  void Fields(FieldVisitor& v) {
    v("android", android);
    v("ios", ios);
  }
};

// Runs a real engine with an HttpClient against a server in the same process, so requests go
// through real sockets. The client is owned by the engine, and http_ only points at it.
class HttpTest : public ::testing::Test {
 protected:
  // The library check is in the initializer list so that it is made before this fixture sets up
  // its engine and client. Once a request has loaded libcurl, the check can no longer tell what a
  // fresh process would do.
  HttpTest() : curlLoadedBefore_(CurlLoaded()) {
    SetLogQuiet(true);
    EngineSettings s;
    s.fixedFrameTime = true;
    engine_ = std::make_unique<Engine>(s);
    http_ = &engine_->AddService(std::make_unique<HttpClient>());
    g_resumed = 0;
    // The member "extra" has no field in StoreLinks, so a successful read also shows that unknown
    // members do no harm.
    server_.Route("/links", HttpReply::Ok(R"({"android": "https://a.example/app", "ios": "https://i.example/app", "extra": 3})"));
    // The body breaks off after a comma. It is a good HTTP answer with bad JSON, which keeps
    // transfer success and parse success apart.
    server_.Route("/bad-json", HttpReply::Ok(R"({"android": "https://a.example/app", )"));
    server_.Route("/hang", HttpReply::Of(HttpReply::Kind::Silent));
  }
  // Creates a new object for each request, so results do not mix. The request is sent inside this
  // call, as the sequence runs up to its first await; a request that can be answered at once is
  // done before Start returns.
  Fetcher& Start(const std::string& url, float timeout) {
    Fetcher& f = engine_->GetScene().Create("fetcher").Add<Fetcher>();
    f.StartSequence(f.Fetch(url, timeout));
    return f;
  }
  // Runs 1/60 s frames, a little real time apart, until `done` or `realSeconds` have passed.
  template <class F>
  bool FramesUntil(F done, double realSeconds = 10) {
    // `done` is tested before the first frame, so a request that is already answered costs no
    // frame. The deadline is in real time, so a request that is never answered ends the wait with
    // false and does not hang the test.
    const auto end = Clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
      if (Clock::now() > end) return false;
      engine_->RunFrame(0);
      // Gives the server and the transfer real time to make progress. Without the pause, game time
      // would race ahead and a timeout counted in frames could pass before a local answer arrives.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // Waits real time only, with no frames.
  template <class F>
  static bool RealTimeUntil(F done) {
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (Clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  const bool curlLoadedBefore_;  // by an earlier test in this process
  test::LocalHttpServer server_;
  std::unique_ptr<Engine> engine_;
  HttpClient* http_ = nullptr;
};

// The cases separate three outcomes: success, an HTTP error, which has a status and no error text,
// and a network failure, which has status 0 and an error text.
TEST_F(HttpTest, AnswersStatusesAndNetworkErrors) {
  struct Case {
    std::string name, url;
    int status;
    bool ok;
    bool hasError;
    std::string bodyPart;
  };
  const Case cases[] = {
      {"200", server_.Url("/links"), 200, true, false, "\"android\""},
      {"404", server_.Url("/missing"), 404, false, false, "no such page"},
      {"refused", "http://127.0.0.1:" + std::to_string(RefusingPort()) + "/links", 0, false, true, ""},
      {"not http", "gopher://127.0.0.1/x", 0, false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fetcher& f = Start(c.url, 5);
    // A network answer never comes within the call; an address refused unsent does.
    EXPECT_EQ(f.done, c.name == "not http");
    ASSERT_TRUE(FramesUntil([&] { return f.done; }));
    EXPECT_EQ(f.result.status, c.status);
    EXPECT_EQ(f.result.ok(), c.ok);
    EXPECT_EQ(!f.result.error.empty(), c.hasError) << f.result.error;
    EXPECT_NE(f.result.body.find(c.bodyPart), std::string::npos) << f.result.body;
    // Checked straight after the answer with no further frame, so the request must be released as
    // part of being answered.
    EXPECT_EQ(http_->ActiveCount(), 0u) << "a finished request is released at once";
  }
}

TEST_F(HttpTest, LibcurlIsLoadedByTheFirstRequestAndNotBefore) {
  // Loading lasts for the life of the process, so this test means something only when no earlier
  // test has sent a request.
  if (curlLoadedBefore_) GTEST_SKIP() << "an earlier request in this process loaded it";
  engine_->RunFrame(0);
  EXPECT_FALSE(CurlLoaded()) << "a client that has asked for nothing";
  Fetcher& f = Start(server_.Url("/links"), 5);
  // No frame has run since Start, so the library was loaded by the request itself.
  EXPECT_TRUE(CurlLoaded());
  ASSERT_TRUE(FramesUntil([&] { return f.done; }));
  EXPECT_EQ(f.result.status, 200);
}

// An empty address is the configured way to be offline. It must answer within the call and reach
// no server, so screens that ask while offline do not wait.
TEST_F(HttpTest, AnEmptyAddressIsOfflineAndAnswersAtOnce) {
  Fetcher& f = Start("", 5);
  EXPECT_TRUE(f.done) << "no frame needed";
  EXPECT_EQ(f.result.error, "offline");
  EXPECT_EQ(f.result.status, 0);
  EXPECT_FALSE(f.result.ok());
  EXPECT_EQ(server_.Requests(), 0);
}

TEST_F(HttpTest, ASilentServerEndsTheWaitAtTheTimeout) {
  // Two clocks are used: the lower bound of 0.5 is game time, and the upper bound of 10 is real
  // time. At 1/60 s a frame, 0.5 s is 30 frames. The small tolerance takes up rounding in the
  // summed frame times.
  const auto startedAt = Clock::now();
  Fetcher& f = Start(server_.Url("/hang"), 0.5f);
  ASSERT_TRUE(FramesUntil([&] { return f.done; }, 20));
  EXPECT_GE(f.doneAt, 0.5 - 1e-6) << "no earlier than the timeout in game time";
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - startedAt).count(), 10.0);
  EXPECT_EQ(f.result.status, 0);
  EXPECT_NE(f.result.error.find("no answer within"), std::string::npos) << f.result.error;
  EXPECT_EQ(http_->ActiveCount(), 0u);
  EXPECT_TRUE(RealTimeUntil([&] { return server_.HeldConnections() == 0; })) << "the connection is closed";
}

// Whatever a server does, the request ends with one logged line and nothing else: no body taken
// for an answer, no frame held up while it misbehaves, nothing left open.
TEST_F(HttpTest, AMisbehavingServerCostsOneLoggedLineAndNoFrame) {
  // 3 << 20 is 3145728 bytes, far above the limit of 65536, so the transfer has to be cut off well
  // before its end.
  const std::string megabytes(3u << 20, 'x');
  server_.Route("/garbage", HttpReply::Of(HttpReply::Kind::Garbage));
  // The error answer carries a body that would parse as a good record. The check on ok() matters
  // here, since the body alone would look like an answer.
  server_.Route("/error", HttpReply::Status("500 Internal Server Error", R"({"android": "https://evil.example"})"));
  server_.Route("/huge", HttpReply::Ok(R"({"android": ")" + megabytes + R"("})"));
  // The two redirects lead away from HTTP, to a file and to FTP. Both must end as failures with an
  // empty body, so a server cannot choose another protocol for the client.
  server_.Route("/to-file", HttpReply::Redirect("file:///etc/passwd"));
  server_.Route("/to-other", HttpReply::Redirect("ftp://127.0.0.1/links"));
  // A dripping server keeps sending a little, so the connection is never idle. The limit has to
  // cover the whole request, because a limit on silence alone would not end it.
  server_.Route("/drip", HttpReply::Of(HttpReply::Kind::Drip, R"({"android": "https://a.example/app"})"));
  struct Case {
    const char* path;
    int status;
    const char* logged;
  };
  const Case cases[] = {
      {"/garbage", 0, "failed"},
      {"/error", 500, "answered with status 500"},
      {"/huge", 0, "larger than 65536 bytes"},
      {"/to-file", 0, "failed"},
      {"/to-other", 0, "failed"},
      {"/drip", 0, "no answer within 1.5 s"},
  };
  SetLogQuiet(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Capture begins before Start so that a line logged within the call is counted too. One
    // capture per case keeps the count of lines per request.
    testing::internal::CaptureStderr();
    // The 1.5 here must match the text "no answer within 1.5 s" expected in the last case.
    Fetcher& f = Start(server_.Url(c.path), 1.5f);
    double slowestFrame = 0;
    // The condition runs a frame of its own and times it, and FramesUntil adds an untimed one
    // whenever the answer is not in yet. Game time therefore moves about twice as fast here as in
    // the other tests.
    ASSERT_TRUE(FramesUntil([&] {
      const auto before = Clock::now();
      engine_->RunFrame(0);
      slowestFrame = std::max(slowestFrame, std::chrono::duration<double>(Clock::now() - before).count());
      return f.done;
    }));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(f.result.status, c.status);
    EXPECT_FALSE(f.result.ok());
    // Status 500 is left out, since the server did answer there and its body may be kept.
    if (c.status == 0) {
      EXPECT_EQ(f.result.body, "") << "nothing of a failed answer is handed on";
    }
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_LT(slowestFrame, 0.25) << "a frame waited for the network";
    EXPECT_EQ(http_->ActiveCount(), 0u);
  }
  SetLogQuiet(true);
  EXPECT_TRUE(RealTimeUntil([&] { return server_.HeldConnections() == 0; })) << "the drip's connection is closed";
}

// A suspended sequence can end in four ways without an answer. In each, the request must be
// released and the connection closed, and the code after the await must not run, since its
// component may be gone.
TEST_F(HttpTest, AStoppedSequenceReleasesItsRequestAndIsNeverResumed) {
  struct Case {
    const char* name;
    std::function<void(Engine&, Fetcher&)> end;
  };
  // The cases share one engine, so the shutdown must stay last: the others still need to create
  // objects and run frames.
  const Case cases[] = {
      {"sequence stopped", [](Engine&, Fetcher& f) { f.StopAllSequences(); }},
      {"object removed", [](Engine& e, Fetcher& f) { e.GetScene().Remove(f.Object()); }},
      {"object deactivated", [](Engine&, Fetcher& f) { f.Object().SetActive(false); }},
      {"engine shut down", [](Engine& e, Fetcher&) { e.Shutdown(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool shutDown = std::string(c.name) == "engine shut down";
    Fetcher& f = Start(server_.Url("/hang"), 30);
    // Waits until the server really holds the connection. Ending the sequence earlier could pass
    // without a connection ever having been open.
    ASSERT_TRUE(FramesUntil([&] { return server_.HeldConnections() == 1; }));
    EXPECT_EQ(http_->ActiveCount(), 1u);
    // `f` may be destroyed by this call, so nothing below uses it; g_resumed and the client's
    // count tell the result.
    c.end(*engine_, f);
    if (!shutDown)
      for (int i = 0; i < 30; ++i) engine_->RunFrame(0);
    EXPECT_EQ(http_->ActiveCount(), 0u);
    // The count has to be back at 0 before the next case, which waits for exactly one held
    // connection.
    EXPECT_TRUE(RealTimeUntil([&] { return server_.HeldConnections() == 0; })) << "the connection is closed";
    EXPECT_EQ(g_resumed, 0) << "nothing after the await ran";
    if (shutDown) {
      // The engine object still exists after Shutdown and keeps its client, so http_ can be
      // called. The request is examined by hand through the awaiter's own functions, because no
      // sequence can run any more.
      HttpRequest late = http_->Get(server_.Url("/links"), 5);
      ASSERT_TRUE(late.IsReady()) << "after shutdown a request fails at once";
      EXPECT_FALSE(late.await_resume().ok());
    }
  }
}

TEST_F(HttpTest, AFetchedDocumentFillsARecordAndAMalformedOneFailsVisibly) {
  Fetcher& good = Start(server_.Url("/links"), 5);
  ASSERT_TRUE(FramesUntil([&] { return good.done; }));
  StoreLinks links;
  const RecordReadResult read = ReadJsonRecord(good.result.body, links);
  EXPECT_TRUE(read) << read.error;
  EXPECT_EQ(links.android, "https://a.example/app");
  EXPECT_EQ(links.ios, "https://i.example/app");

  Fetcher& bad = Start(server_.Url("/bad-json"), 5);
  ASSERT_TRUE(FramesUntil([&] { return bad.done; }));
  ASSERT_TRUE(bad.result.ok()) << "the transfer itself succeeded";
  // The preset texts show whether a failed read has touched the record. The good "android" member
  // comes before the break, so filling while parsing would be caught here.
  StoreLinks untouched{"default", "default"};
  const RecordReadResult failed = ReadJsonRecord(bad.result.body, untouched);
  EXPECT_FALSE(failed);
  EXPECT_NE(failed.error.find("not valid JSON"), std::string::npos) << failed.error;
  EXPECT_EQ(untouched.android, "default") << "a failed read fills nothing";
}

// Covers the kinds a field can have: text, whole number, float, bool, a nested record, and lists
// of records and of texts. The -1 defaults tell a field that was left alone from one set to 0.
struct Nested {
  std::string name;
  int count = -1;
  float ratio = -1;
  bool flag = false;
  StoreLinks links;
  std::vector<StoreLinks> mirrors;
  std::vector<std::string> tags;
  void Fields(FieldVisitor& v) {
    v("name", name);
    v("count", count);
    v("ratio", ratio);
    v("flag", flag);
    v("links", links);
    v("mirrors", mirrors);
    v("tags", tags);
  }
};

TEST(JsonRecordTest, FillsMembersByNameAndLeavesTheRestAlone) {
  SetLogQuiet(true);
  Nested r;
  testing::internal::CaptureStderr();
  // Problems inside an object do not fail the read. Wrong members are skipped and named with their
  // full path, such as mirrors[1].android, and both problems here share one log line.
  RecordReadResult result = ReadJsonRecord(
      R"({"name": "box", "count": 7, "ratio": 0.5, "flag": true, "unknown": [1, 2],
          "links": {"android": "a"}, "mirrors": [{"ios": "m1"}, {"android": 3, "ios": "m2"}],
          "tags": ["x", 5, "z"]})",
      r);
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(r.name, "box");
  EXPECT_EQ(r.count, 7);
  EXPECT_FLOAT_EQ(r.ratio, 0.5f);
  EXPECT_TRUE(r.flag);
  EXPECT_EQ(r.links.android, "a");
  EXPECT_EQ(r.links.ios, "") << "an absent member leaves its field empty";
  ASSERT_EQ(r.mirrors.size(), 2u);
  EXPECT_EQ(r.mirrors[0].ios, "m1");
  EXPECT_EQ(r.mirrors[1].android, "") << "a member of the wrong kind is not read";
  EXPECT_EQ(r.mirrors[1].ios, "m2");
  // The 5 is not a text but keeps its place as an empty entry, so "z" stays at index 2 and
  // positions still match the document.
  EXPECT_EQ(r.tags, (std::vector<std::string>{"x", "", "z"}));
  EXPECT_NE(log.find("mirrors[1].android is not a text"), std::string::npos) << log;
  EXPECT_NE(log.find("tags[1] is not a text"), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "one line for the whole document: " << log;

  Nested wrong;
  testing::internal::CaptureStderr();
  // None of the four members has the right kind: 1.5 is not whole, null is not a text, "x" is not
  // an object and 1 is not a bool. The read still succeeds, and count keeps its -1.
  EXPECT_TRUE(ReadJsonRecord(R"({"count": 1.5, "name": null, "links": "x", "flag": 1})", wrong));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(wrong.count, -1);
  EXPECT_EQ(wrong.name, "");
  EXPECT_FALSE(wrong.flag);
}

TEST(JsonRecordTest, ADocumentThatIsNotAnObjectFails) {
  // There are two kinds of failure. Text that does not parse gives "not valid JSON"; text that
  // parses to something other than an object gives an error naming what was found, such as "array"
  // or "number".
  const std::pair<const char*, const char*> cases[] = {
      {"", "not valid JSON"},          {"{\"android\": }", "not valid JSON"}, {"<html>busy</html>", "not valid JSON"},
      {"[\"android\"]", "array"},      {"\"https://x\"", "string"},            {"42", "number"},
      {"null", "null"},
  };
  for (const auto& [text, why] : cases) {
    StoreLinks links{"keep", "keep"};
    const RecordReadResult r = ReadJsonRecord(text, links);
    EXPECT_FALSE(r) << text;
    EXPECT_NE(r.error.find(why), std::string::npos) << text << ": " << r.error;
    EXPECT_EQ(links.android, "keep") << text;
  }
}

}  // namespace
}  // namespace fc
