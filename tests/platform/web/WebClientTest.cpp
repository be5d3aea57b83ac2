#include "platform/web/WebClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/web/OnlineService.h"
#include "platform/web/WebBrowser.h"
#include "support/HttpTestServer.h"

namespace dojo::platform {
namespace {

WebResponse await(const std::shared_ptr<WebClient>& fetch) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!fetch->done() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(fetch->done());
  return fetch->response();
}

TEST(WebClient, FetchesTextAndTheServersDateAndRefusesWhatItShouldNot) {
  test::HttpTestServer server;
  server.route("/list.xml", {200, "<TournamentList/>", {"Date: Tue, 15 Nov 1994 08:12:31 GMT"}, 0});
  server.route("/moved", {302, "", {"Location: /list.xml"}, 0});
  server.route("/loop", {302, "", {"Location: /loop"}, 0});
  server.route("/to-file", {302, "", {"Location: file:///etc/passwd"}, 0});
  server.route("/broken", {500, "oops", {}, 0});
  server.route("/big", {200, std::string(2000, 'x'), {}, 0});

  const WebResponse list = await(WebClient::start(server.url("/list.xml")));
  EXPECT_TRUE(list.ok()) << list.error;
  EXPECT_EQ(list.body, "<TournamentList/>");
  EXPECT_EQ(list.serverDate, 784887151);
  EXPECT_EQ(await(WebClient::start(server.url("/moved"))).body, "<TournamentList/>");

  WebLimits small;
  small.maxBytes = 1000;
  struct Refused {
    std::string url;
    WebLimits limits;
    std::string error;  // part of it
  };
  const Refused refused[] = {
      {server.url("/missing"), {}, "HTTP status 404"},
      {server.url("/broken"), {}, "HTTP status 500"},
      {server.url("/big"), small, "larger than 1000 bytes"},
      {server.url("/loop"), {}, "redirect"},
      {server.url("/to-file"), {}, ""},
      {"file:///etc/passwd", {}, "not an http or https address"},
      {"ftp://127.0.0.1/x", {}, "not an http or https address"},
      {"http://user:secret@127.0.0.1/x", {}, "not an http or https address"},
      {"https://127.0.0.1:" + server.url().substr(server.url().rfind(':') + 1), {}, "SSL"},  // no TLS there
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.url);
    const WebResponse response = await(WebClient::start(r.url, r.limits));
    EXPECT_FALSE(response.ok());
    EXPECT_TRUE(response.body.empty());
    EXPECT_NE(response.error.find(r.error), std::string::npos) << response.error;
  }
}

TEST(WebClient, AStallOrACancelEndsTheTransfer) {
  test::HttpTestServer server;
  server.route("/slow", {200, "late", {}, 5});
  WebLimits impatient;
  impatient.stallSeconds = 1;
  impatient.totalSeconds = 2;
  const auto started = std::chrono::steady_clock::now();
  const WebResponse stalled = await(WebClient::start(server.url("/slow"), impatient));
  EXPECT_FALSE(stalled.ok());
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));

  const auto fetch = WebClient::start(server.url("/slow"));
  fetch->cancel();
  EXPECT_EQ(await(fetch).error, "cancelled");
}

TEST(OnlineService, IsReadyOnlyForAWebBaseAndKeepsTheServersClock) {
  struct Base {
    const char* url;
    bool accepted;
  };
  const Base bases[] = {{"https://events.example.org/dojo", true},
                        {"http://127.0.0.1:8080/", true},
                        {"", false},
                        {"file:///srv/events/", false},
                        {"https://me@example.org/", false},
                        {"https://example.org/?list=", false},
                        {"https://exa mple.org/", false}};
  for (const Base& b : bases) {
    SCOPED_TRACE(b.url);
    OnlineService service;
    EXPECT_EQ(service.setBaseUrl(b.url), b.accepted);
    EXPECT_EQ(service.ready(), b.accepted);
    if (b.accepted) {
      EXPECT_EQ(service.address("a_info.xml").substr(service.baseUrl().size()), "a_info.xml");
    }
  }
  OnlineService service;
  service.noteServerDate(1'000'000);
  EXPECT_GE(service.serverTime(), 1'000'000);
  EXPECT_LE(service.serverTime(), 1'000'001);
  service.fixTime(42);
  EXPECT_EQ(service.serverTime(), 42);
}

TEST(WebBrowser, OpensOnlyWebAddressesAndRecordsThemHeadless) {
  WebBrowser::setHeadless(true);
  WebBrowser::clearRecorded();
  EXPECT_TRUE(WebBrowser::open("https://example.org/song").ok());
  for (const char* bad :
       {"file:///etc/passwd", "https://example.org/a b", "javascript:alert(1)", "https://x\n.org/"})
    EXPECT_FALSE(WebBrowser::open(bad).ok()) << bad;
  EXPECT_EQ(WebBrowser::recorded(), std::vector<std::string>{"https://example.org/song"});
  WebBrowser::setHeadless(false);
}

}  // namespace
}  // namespace dojo::platform
