/*
 * Runs HttpClient::Get against a small HTTP server on the loopback interface, so the fetching
 * tests need no outside host. A test gives the server its answer, makes sure it is listening,
 * passes its URL to Get and inspects the returned HttpResponse. Failures are read from that same
 * response: ok is false, and status tells an error answer (404) from no answer at all (0).
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/net/http_client.hpp"
#include "support/loopback_http_server.hpp"

using namespace velora;
using velora::test::LoopbackHttpServer;

namespace {
// The steady clock never runs backwards, so a change of the system time cannot distort the
// measured wait.
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

TEST(HttpClientTest, FetchesTheBodyOfASuccessfulAnswer) {
  LoopbackHttpServer server({200, R"({"magnetRange": 20})"});
  ASSERT_TRUE(server.listening());
  const HttpResponse response = HttpClient::Get(server.Url("/remote.json"), 2000);
  EXPECT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, R"({"magnetRange": 20})");
  EXPECT_EQ(server.requestsSeen(), 1);
}

TEST(HttpClientTest, ErrorStatusesAndOverlongAnswersFail) {
  {
    LoopbackHttpServer server({404, "not here"});
    const HttpResponse response = HttpClient::Get(server.Url(), 2000);
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.status, 404);
    EXPECT_TRUE(response.body.empty());
    EXPECT_NE(response.error.find("404"), std::string::npos);
  }
  {
    LoopbackHttpServer server({200, std::string(5000, 'x')});
    // The third argument caps the body at 1000 bytes; the 5000 sent exceed it, and no truncated
    // part may be kept.
    const HttpResponse response = HttpClient::Get(server.Url(), 2000, 1000);
    EXPECT_FALSE(response.ok);
    EXPECT_TRUE(response.body.empty());
    EXPECT_NE(response.error.find("longer than 1000"), std::string::npos);
  }
}

TEST(HttpClientTest, OnlyHttpUrlsAreFetched) {
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "remote.json", ""}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(HttpClient::IsHttpUrl(url));
    // Get has to fail by itself with an error text, even when the caller skipped IsHttpUrl.
    const HttpResponse response = HttpClient::Get(url, 500);
    EXPECT_FALSE(response.ok);
    EXPECT_FALSE(response.error.empty());
  }
  EXPECT_TRUE(HttpClient::IsHttpUrl("http://127.0.0.1/"));
  EXPECT_TRUE(HttpClient::IsHttpUrl("https://example.invalid/"));
}

TEST(HttpClientTest, UnreachableServersEndWithinTheTimeLimit) {
  {
    const int port = LoopbackHttpServer::UnusedPort();
    ASSERT_NE(port, 0);
    const HttpResponse response = HttpClient::Get("http://127.0.0.1:" + std::to_string(port) + "/", 300);
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.status, 0);
  }
  {
    // Accepts the connection but never answers: only the time limit ends the request.
    LoopbackHttpServer silent({}, {.silent = true, .maxRequests = 2, .lifetimeMs = 5000});
    ASSERT_TRUE(silent.listening());
    const auto start = std::chrono::steady_clock::now();
    const HttpResponse response = HttpClient::Get(silent.Url(), 300);
    const double seconds = SecondsSince(start);
    EXPECT_FALSE(response.ok);
    // The lower bound shows that the client really waited; it sits below the 300 ms limit to
    // tolerate timer inaccuracy.
    EXPECT_GE(seconds, 0.25);
    EXPECT_LT(seconds, 3.0);  // generous: a loaded machine, but never the server's lifetime
  }
}
