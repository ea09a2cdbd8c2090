/*
 * Drives web requests against a local server that answers well, wrongly, late or without end, and
 * checks that they end in time with a body or an error. For a table row, a component's routine
 * starts the request and waits, while the test steps frames until the routine sets its flag, then
 * reads the result from the request the component still holds. The remaining tests use requests
 * directly, without a world, or read JSON texts into a small record.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"
#include "engine/services/JsonRecord.h"
#include "engine/services/WebRequest.h"
#include "tests/services/ClockServer.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

struct ClockAnswer {
  std::string currentDateTime;
  std::int64_t currentFileTime = 0;
  template <class R>
  static void fields(R& r) {
    r("currentDateTime", &ClockAnswer::currentDateTime)("currentFileTime", &ClockAnswer::currentFileTime);
  }
};

const WebSettings quick{0.5f, 0.5f};

// Polls once per frame from a routine, as game code does.
class Fetcher : public Component {
 public:
  // Held by the component rather than the routine, so that the test can read status, text and
  // error after the routine has ended; null until Fetch runs.
  std::unique_ptr<WebRequest> request;
  bool finished = false;
  Routine Fetch(std::string url) {
    request = std::make_unique<WebRequest>(std::move(url), quick);
    co_await WaitUntil{[this] { return request->done(); }};
    finished = true;
  }
};
}  // namespace
}  // namespace tb::test

// A reflection list is written at global scope or in namespace tb.
using tb::test::Fetcher;
TB_COMPONENT(Fetcher) {}

namespace tb::test {
namespace {

// Runs frames until the request has finished or `limit` of wall time passed;
// returns the wall time taken.
double runUntilDone(TestWorld& tw, const Fetcher& f, double limit = 5) {
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  while (!f.finished && elapsed() < limit) {
    tw.frames(1);
    // Frames can pass much faster than an answer arrives, so each turn gives up 2 ms of wall time
    // instead of spinning.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return elapsed();
}

struct Case {
  const char* name;
  ServerAnswer answer;
  std::string expectedError;  // empty: success
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class WebAnswers : public ::testing::TestWithParam<Case> {};

TEST_P(WebAnswers, EndWithinTheTimeoutWithTheBodyOrAnError) {
  ClockServer server;
  ServerAnswer a = GetParam().answer;
  // The table is built before this server exists, so "self" stands for an address known only here;
  // it leads back to the same server, which redirects again.
  if (a.location == "self") a.location = server.url("/again");
  server.answer(a);
  TestWorld tw;
  auto* f = tw.world().createObject("F").addComponent<Fetcher>();
  f->startRoutine(f->Fetch(server.url("/clock")));
  const double took = runUntilDone(tw, *f);
  ASSERT_TRUE(f->finished) << "still running after " << took << " s";
  // The bound is also below the 3 s delay of the timeout row, so a request that sat out the answer
  // would fail here.
  EXPECT_LT(took, 2.0);  // the 0.5 s timeouts bound every hostile answer
  if (GetParam().expectedError.empty()) {
    EXPECT_EQ(f->request->error(), "");
    EXPECT_EQ(f->request->text(), a.body);
    EXPECT_EQ(f->request->status(), 200);
  } else {
    EXPECT_TRUE(f->request->failed());
    EXPECT_NE(f->request->error().find(GetParam().expectedError), std::string::npos) << f->request->error();
    // No text is kept even when a body came with the error: the 404 row sends "{}".
    EXPECT_EQ(f->request->text(), "");
  }
}

ServerAnswer with(int status, std::string body = "{}") {
  ServerAnswer a;
  a.status = status;
  a.body = std::move(body);
  return a;
}
// Without a drip the endless body passes 65536 bytes first; with 0.05 s pauses only about ten fit
// into the 0.5 s timeout, so time runs out before the size does.
ServerAnswer kind(ServerAnswer::Body k, double drip = 0) {
  ServerAnswer a;
  a.kind = k;
  a.dripSeconds = drip;
  return a;
}
ServerAnswer delayed(double s) {
  ServerAnswer a;
  a.delaySeconds = s;
  return a;
}
ServerAnswer redirect(std::string to) {
  ServerAnswer a = with(302);
  a.location = std::move(to);
  return a;
}

// Expected errors are matched as parts of the message; "rotocol" lacks its first letter so that
// either a capital or a small one matches.
INSTANTIATE_TEST_SUITE_P(
    Table, WebAnswers,
    ::testing::Values(Case{"ok", with(200, R"({"currentDateTime":"2026-12-23T10:15-04:00"})"), ""},
                      Case{"not_found", with(404), "HTTP status 404"},
                      Case{"server_error", with(500), "HTTP status 500"}, Case{"timeout", delayed(3), "timed out"},
                      Case{"oversized", kind(ServerAnswer::Body::Oversized), "larger than 65536 bytes"},
                      Case{"endless", kind(ServerAnswer::Body::Endless), "larger than 65536 bytes"},
                      Case{"endless_drip", kind(ServerAnswer::Body::Endless, 0.05), "timed out"},
                      Case{"redirect_loop", redirect("self"), "redirect"},
                      Case{"redirect_to_ftp", redirect("ftp://127.0.0.1/x"), "rotocol"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(WebRequest, RefusesOtherSchemesWithoutGoingOut) {
  for (const char* url : {"ftp://127.0.0.1/", "file:///etc/passwd", "gopher://x", "127.0.0.1:80", ""}) {
    WebRequest r(url, quick);
    // No frame is run and nothing is waited for, so the refusal must be known once the constructor
    // returns.
    ASSERT_TRUE(r.done()) << url;
    EXPECT_NE(r.error().find("refused"), std::string::npos) << url;
  }
}

TEST(WebRequest, DestroyedWhileWaitingReturnsAtOnce) {
  ClockServer server;
  server.answer(delayed(3));
  const auto start = std::chrono::steady_clock::now();
  {
    // Both timeouts exceed the server's 3 s delay, so neither ends the request early; the
    // destructor at the closing brace does, and a total under 1 s shows that it did not wait for
    // the answer.
    WebRequest r(server.url(), WebSettings{5, 10});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(r.done());
  }
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
}

TEST(JsonRecord, FillsFieldsByNameOrSaysWhatIsWrong) {
  struct Row {
    std::string text;
    const char* error;  // empty: read
  };
  // Keys the record does not list, such as "extra", are passed over. The last row opens 100000
  // nested arrays, which must give an error rather than exhaust the stack.
  const Row rows[] = {
      {R"({"currentDateTime":"2026-12-23T10:15-04:00","currentFileTime":134108793000000000,"extra":1})", ""},
      {R"({"currentDateTime":"2026-12-23T10:15-04:00",)", "not JSON"},
      {"", "not JSON"},
      {R"({"currentFileTime":1})", "currentDateTime: missing"},
      {R"({"currentDateTime":5,"currentFileTime":1})", "currentDateTime: expected a string"},
      {R"({"currentDateTime":"x","currentFileTime":"soon"})", "currentFileTime: expected an integer"},
      {R"(["currentDateTime"])", "expected an object"},
      {std::string(100000, '['), "not JSON"},
  };
  for (const Row& row : rows) {
    ClockAnswer a;
    std::string error;
    const bool ok = readJsonRecord(row.text, a, error);
    if (!*row.error) {
      EXPECT_TRUE(ok) << error;
      EXPECT_EQ(a.currentDateTime, "2026-12-23T10:15-04:00");
      EXPECT_EQ(a.currentFileTime, 134108793000000000);
    } else {
      EXPECT_FALSE(ok) << row.text;
      EXPECT_NE(error.find(row.error), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace tb::test
