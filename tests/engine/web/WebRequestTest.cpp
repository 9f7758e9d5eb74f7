// Web requests against a loopback server: replies, HTTP errors, refused and silent servers, the
// body cap (stated and unstated lengths), redirects and their limits, pictures, cancelling, and
// the frame loop never waiting for the network.
// needs: sockets
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "eng/core/Engine.h"
#include "eng/web/WebRequest.h"
#include "eng/web/WebSystem.h"
#include "tests/engine/web/LoopbackServer.h"

namespace {

using eng::WebRequest;
using eng::WebResult;
using web_test::Reply;

// Sends real HTTP requests to a loopback server and checks the result, status code, error text and
// body or picture that come back. The server answers on its own threads, while a request moves on
// only as the test runs engine frames, so most tests set up routes, send, pump frames until the
// request is done and then read it. The limits set before each test are small enough to be crossed
// on purpose. Members are destroyed in reverse order, so the server releases its hanging replies
// and joins its thread before the engine goes.
struct WebRequestTest : ::testing::Test {
  eng::Engine engine;
  web_test::LoopbackServer server;

  // A failed ASSERT here keeps the test body from running. The 3000 ms timeout stays below the 5 s
  // that PumpUntil allows by default, so a stalled transfer ends with its own error before the
  // pump gives up.
  void SetUp() override {
    ASSERT_TRUE(server.running()) << "no loopback server";
    eng::WebLimits limits;
    limits.connectTimeoutMs = 2000;
    limits.timeoutMs = 3000;
    limits.maxBodyBytes = 64 * 1024;
    limits.maxImageDimension = 64;
    web().SetDefaultLimits(limits);
  }
  eng::WebSystem& web() { return eng::WebSystem::Current(); }

  // Returns the same request it was given, so a caller may ignore the result and keep its own
  // pointer. The check is an EXPECT because gtest's ASSERT macros need a void function; a request
  // that never finished is still returned, and the caller's own checks then run on it.
  std::shared_ptr<WebRequest> Fetch(std::shared_ptr<WebRequest> req) {
    req->Send();
    EXPECT_TRUE(web_test::PumpUntil(engine, [&] { return req->isDone(); })) << req->url() << " never finished";
    return req;
  }
  std::shared_ptr<WebRequest> FetchText(const std::string& path) { return Fetch(WebRequest::Get(server.Url(path))); }
};

TEST_F(WebRequestTest, TextReplyArrivesInALaterFrame) {
  // Routes are matched on the whole request target, so the query has to be part of the key.
  server.Route("/hello?x=1", Reply{200, "{\"a\":1}", {}, false, false});
  auto req = WebRequest::Get(server.Url("/hello?x=1"));
  req->Send();
  EXPECT_FALSE(req->isDone()) << "sending returns before any network work";
  EXPECT_EQ(req->result(), WebResult::InProgress);
  ASSERT_TRUE(web_test::PumpUntil(engine, [&] { return req->isDone(); }));
  EXPECT_EQ(req->result(), WebResult::Success) << req->error();
  EXPECT_EQ(req->responseCode(), 200);
  EXPECT_EQ(req->text(), "{\"a\":1}");
  EXPECT_TRUE(req->error().empty());
  EXPECT_EQ(server.Requests(), std::vector<std::string>{"/hello?x=1"});
  // PumpUntil runs no frame once the request is done, so the transfer must already be released
  // when isDone() first holds.
  EXPECT_EQ(web().activeCount(), 0) << "a finished transfer is released";
}

TEST_F(WebRequestTest, HttpErrorStatusIsAProtocolErrorWithTheStatusLine) {
  server.Route("/boom", Reply{500, "server says no", {}, false, false});
  auto boom = FetchText("/boom");
  EXPECT_EQ(boom->result(), WebResult::ProtocolError);
  EXPECT_EQ(boom->responseCode(), 500);
  EXPECT_EQ(boom->error(), "HTTP/1.1 500 Internal Server Error");
  EXPECT_EQ(boom->text(), "server says no") << "the error page stays readable";

  // This path has no route, so the server's built-in 404 reply answers.
  auto missing = FetchText("/nothing-here");
  EXPECT_EQ(missing->result(), WebResult::ProtocolError);
  EXPECT_EQ(missing->responseCode(), 404);
}

TEST_F(WebRequestTest, RefusedConnectionIsAConnectionError) {
  // Has to outlive the fetch: the bound socket keeps the port from being taken by a listener that
  // would accept.
  web_test::RefusingPort refusing;
  auto req = Fetch(WebRequest::Get(refusing.Base() + "/x"));
  EXPECT_EQ(req->result(), WebResult::ConnectionError);
  // No HTTP reply came, so there is no status to report and the code stays 0.
  EXPECT_EQ(req->responseCode(), 0);
  EXPECT_FALSE(req->error().empty());
}

TEST_F(WebRequestTest, SilentServerTimesOut) {
  server.Route("/silent", Reply{200, "", {}, true, false});
  auto req = WebRequest::Get(server.Url("/silent"));
  // Starts from the defaults so that only the timeout differs, and is set before Fetch sends the
  // request.
  eng::WebLimits quick = web().defaultLimits();
  quick.timeoutMs = 300;
  req->SetLimits(quick);
  Fetch(req);
  EXPECT_EQ(req->result(), WebResult::ConnectionError);
  EXPECT_NE(req->error().find("timed out"), std::string::npos) << req->error();
}

TEST_F(WebRequestTest, BodyCapHoldsWithAndWithoutAStatedLength) {
  // With the fixture's cap of 65536 bytes, /exact sends 65536, /stated 65537 and /chunked 524288.
  // The chunked reply states no length, so its excess shows only while the body arrives, in pieces
  // of at most 16384 bytes.
  const size_t cap = web().defaultLimits().maxBodyBytes;
  server.Route("/exact", Reply{200, std::string(cap, 'a'), {}, false, false});
  server.Route("/stated", Reply{200, std::string(cap + 1, 'b'), {}, false, false});
  server.Route("/chunked", Reply{200, std::string(cap * 8, 'c'), {}, false, true});

  EXPECT_EQ(FetchText("/exact")->result(), WebResult::Success) << "a body of exactly the cap is fine";
  for (const char* path : {"/stated", "/chunked"}) {
    auto req = FetchText(path);
    EXPECT_EQ(req->result(), WebResult::ConnectionError) << path;
    EXPECT_NE(req->error().find("larger than"), std::string::npos) << path << ": " << req->error();
    EXPECT_LE(req->text().size(), cap) << path << ": more than the cap was kept";
  }
}

TEST_F(WebRequestTest, RedirectsAreFollowedWithinTheLimitAndOnlyToTheWeb) {
  server.Route("/final", Reply{200, "arrived", {}, false, false});
  // The routes form a chain, /r4 to /r3 to /r2 to /r1 to /final. Starting at /r3 takes three
  // redirects and starting at /r4 takes four. The chain mixes absolute and relative locations, and
  // 301 with 302.
  server.Route("/r1", web_test::Redirect(server.Url("/final")));
  server.Route("/r2", web_test::Redirect("/r1", 301));
  server.Route("/r3", web_test::Redirect("/r2"));
  server.Route("/r4", web_test::Redirect("/r3"));
  server.Route("/to-file", web_test::Redirect("file:///etc/passwd"));
  server.Route("/to-ftp", web_test::Redirect("ftp://127.0.0.1/x"));

  auto three = FetchText("/r3");
  EXPECT_EQ(three->result(), WebResult::Success) << three->error();
  EXPECT_EQ(three->text(), "arrived");

  auto four = FetchText("/r4");
  EXPECT_EQ(four->result(), WebResult::ConnectionError) << "four redirects are one too many";

  for (const char* path : {"/to-file", "/to-ftp"}) {
    auto req = FetchText(path);
    EXPECT_EQ(req->result(), WebResult::ConnectionError) << path << " was followed";
    // An empty body shows that nothing was read from the redirect's target.
    EXPECT_TRUE(req->text().empty()) << path;
  }
}

TEST_F(WebRequestTest, AddressesOtherThanHttpFailAtOnce) {
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://a", "not an address", ""}) {
    auto req = WebRequest::Get(url);
    req->Send();
    // No frame has run since Send(), so the refusal must happen inside that call.
    EXPECT_TRUE(req->isDone()) << url;
    EXPECT_EQ(req->result(), WebResult::ConnectionError) << url;
    EXPECT_NE(req->error().find("only http and https"), std::string::npos) << url << ": " << req->error();
  }
  EXPECT_EQ(web().activeCount(), 0);
  EXPECT_EQ(server.RequestCount(), 0);
}

TEST_F(WebRequestTest, PictureRequestsDecodeOrSayWhyNot) {
  server.Route("/pic.png", Reply{200,
                                 web_test::MakePng(6, 4,
                                                   [](int x, int) {
                                                     // Column 5 gives 5 * 40 = 200, the largest value
                                                     // here, so the cast to a byte loses nothing.
                                                     return eng::Color32{uint8_t(x * 40), 10, 20, 255};
                                                   }),
                                 {},
                                 false,
                                 false});
  server.Route("/pic.jpg", Reply{200,
                                 web_test::MakeJpeg(16, 8,
                                                    [](int, int) {
                                                      return eng::Color32{200, 200, 200, 255};
                                                    }),
                                 {},
                                 false,
                                 false});
  server.Route("/page.png", Reply{200, "<html>oops</html>", {}, false, false});
  // One pixel wider than the fixture's limit of 64, while the height is well within it.
  server.Route("/big.png",
               Reply{200, web_test::MakePng(65, 2, [](int, int) { return eng::Color32{}; }), {}, false, false});
  server.Route("/gone.png", Reply{404, "", {}, false, false});

  auto png = Fetch(WebRequest::GetTexture(server.Url("/pic.png")));
  ASSERT_EQ(png->result(), WebResult::Success) << png->error();
  ASSERT_TRUE(png->texture());
  EXPECT_EQ(png->texture()->width(), 6);
  EXPECT_EQ(png->texture()->height(), 4);
  // PNG is lossless, so the colour can be compared exactly; for the JPEG below only the width is
  // checked. Every row is alike, so the result doesn't depend on which row counts as 0.
  EXPECT_EQ(png->texture()->GetPixel(5, 0), (eng::Color32{200, 10, 20, 255}));

  auto jpg = Fetch(WebRequest::GetTexture(server.Url("/pic.jpg")));
  ASSERT_EQ(jpg->result(), WebResult::Success) << jpg->error();
  EXPECT_EQ(jpg->texture()->width(), 16);

  for (const char* path : {"/page.png", "/big.png"}) {
    auto req = Fetch(WebRequest::GetTexture(server.Url(path)));
    EXPECT_EQ(req->result(), WebResult::DataProcessingError) << path;
    EXPECT_FALSE(req->texture()) << path;
    EXPECT_NE(req->error().find("picture"), std::string::npos) << path << ": " << req->error();
  }
  auto gone = Fetch(WebRequest::GetTexture(server.Url("/gone.png")));
  EXPECT_EQ(gone->result(), WebResult::ProtocolError) << "an HTTP error is not decoded";
}

TEST_F(WebRequestTest, AbortingOrDroppingARunningRequestReleasesItsTransfer) {
  server.Route("/silent", Reply{200, "", {}, true, false});
  auto aborted = WebRequest::Get(server.Url("/silent"));
  aborted->Send();
  // The server records a request before it hangs, so a count of 1 proves that the transfer is
  // under way when it is aborted.
  ASSERT_TRUE(web_test::PumpUntil(engine, [&] { return server.RequestCount() == 1; }));
  aborted->Abort();
  EXPECT_TRUE(aborted->isDone()) << "an aborted request is done at once";
  EXPECT_EQ(aborted->result(), WebResult::ConnectionError);
  EXPECT_EQ(aborted->error(), "Request aborted");

  WebRequest::Get(server.Url("/silent"))->Send();  // nobody keeps this one
  // The aborted request still counts here along with the dropped one: ending a request doesn't
  // remove its transfer until a frame runs.
  EXPECT_EQ(web().activeCount(), 2);
  engine.Frame();
  EXPECT_EQ(web().activeCount(), 0) << "both transfers leave at the next frame";
}

// Without the fixture: the engine goes away while a request still runs.
TEST(WebRequestLifetimeTest, EngineShutdownEndsRunningRequests) {
  // Declared outside the engine's scope so that the reply is still hanging when the engine goes;
  // otherwise the closing connection could end the request first.
  web_test::LoopbackServer server;
  server.Route("/silent", Reply{200, "", {}, true, false});
  // Held outside the inner block so the request can still be read after the engine is destroyed.
  std::shared_ptr<WebRequest> req;
  {
    eng::Engine engine;
    req = WebRequest::Get(server.Url("/silent"));
    req->Send();
    engine.Frame();
    EXPECT_FALSE(req->isDone());
  }
  // No frame can run any more, so the engine's destruction itself must have finished the request,
  // with the same result and error as Abort().
  EXPECT_TRUE(req->isDone());
  EXPECT_EQ(req->result(), WebResult::ConnectionError);
  EXPECT_EQ(req->error(), "Request aborted");
}

}  // namespace
