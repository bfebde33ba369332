/*
 * Checks that analytics events are first written to an outbox file, one JSON object a line, then
 * posted in batches to an HTTP endpoint, and leave the file once accepted. A Collector plays the
 * server on loopback and can refuse, stall or appear late, while Outbox reads what is still
 * waiting. Delivery runs beside the test, so tests wait for a condition before comparing. Where
 * the file is read after shutdown, an inner scope destroys the Analytics first. The last test
 * covers the splitting of endpoint addresses.
 */
#include "services/analytics.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/log.h"
#include "engine/engine.h"
#include "services/analytics/http_poster.h"
#include "support/hang_guard.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

using Json = nlohmann::ordered_json;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The clock in Settings always returns this, so whole events, and the byte length of their lines,
// can be compared exactly.
constexpr std::int64_t kTime = 1700000000;

// Generous: only a broken delivery takes this long.
bool WaitUntil(const std::function<bool()>& condition) {
  // The condition is tried before the deadline is looked at, so one that already holds returns at
  // once. The steady clock keeps changes of the system time from shortening or stretching the
  // wait.
  auto deadline = std::chrono::steady_clock::now() + testing::kHangGuard;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// An analytics endpoint on loopback that keeps every batch it answered with 2xx.
class Collector {
 public:
  // Port 0 takes any free one.
  explicit Collector(int port = 0) {
    // A request is counted before it waits, so a test can see that a held one has arrived. The
    // wait gives up the mutex, so the accessors, SetStatus and Release still work meanwhile. The
    // status is read after the wait, so the one set last applies.
    server_.Post("/events", [this](const httplib::Request& request, httplib::Response& response) {
      std::unique_lock lock(mutex_);
      ++requests_;
      changed_.wait(lock, [this] { return !holding_; });
      response.status = status_;
      // Integer division keeps the whole 2xx range: 204 / 100 is 2, while 500 / 100 is 5 and its
      // batch is not recorded.
      if (status_ / 100 == 2) accepted_.push_back(Json::parse(request.body));
    });
    // Binding happens before the thread starts, so the port is known, and a failure is thrown,
    // while there is no thread to join.
    port_ = port == 0 ? server_.bind_to_any_port("127.0.0.1")
                      : (server_.bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Returning only once the server runs lets a test send at once, and means that stop() in the
    // destructor meets a running server.
    if (!WaitUntil([this] { return server_.is_running(); }))
      throw std::runtime_error("the loopback server did not start");
  }
  // The order matters: a handler still held would wait forever and keep the listening thread from
  // ending, so it is released first, then the server stopped, then the thread joined.
  ~Collector() {
    Release();
    server_.stop();
    thread_.join();
  }

  int port() const { return port_; }
  std::string endpoint() const { return Endpoint(port_); }
  // Static, so that a test can name the address before any server exists on that port.
  static std::string Endpoint(int port) {
    return "http://127.0.0.1:" + std::to_string(port) + "/events";
  }

  void SetStatus(int status) {
    std::lock_guard lock(mutex_);
    status_ = status;
  }
  // Requests wait unanswered until released.
  void Hold() {
    std::lock_guard lock(mutex_);
    holding_ = true;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      holding_ = false;
    }
    changed_.notify_all();
  }
  // Counts refused and still held requests too, unlike batches().
  int requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  std::vector<Json> batches() {
    std::lock_guard lock(mutex_);
    return accepted_;
  }
  // Flattens the accepted batches in order of arrival. It works on the copy that batches() took
  // under the lock, so the server may go on adding.
  std::vector<Json> events() {
    std::vector<Json> all;
    for (const auto& batch : batches())
      for (const auto& event : batch)
        all.push_back(event);
    return all;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int status_ = 200;
  bool holding_ = false;
  int requests_ = 0;
  std::vector<Json> accepted_;
};

// A loopback port nothing listens on: one a socket held a moment ago.
int ClosedPort() {
  // The port in the address stays 0, so bind picks a free one and getsockname tells which. The
  // socket never listens, and closing it leaves the port free for a Collector to bind later.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("cannot find a free loopback port");
  ::close(fd);
  return ntohs(address.sin_port);
}

AnalyticsSettings Settings(const TempDir& dir, std::string endpoint) {
  AnalyticsSettings settings;
  settings.folder = dir.path();
  settings.endpoint = std::move(endpoint);
  settings.clock = [] { return kTime; };
  // Short delays let a test go through several failed attempts within a fraction of a second.
  settings.firstRetryDelay = std::chrono::milliseconds(10);
  settings.maxRetryDelay = std::chrono::milliseconds(50);
  return settings;
}

// Reads only lines that end in a newline, so a last line still without one is left out rather than
// parsed. An empty file gives an empty list.
std::vector<Json> Outbox(const TempDir& dir) {
  std::vector<Json> events;
  std::string bytes = ReadFile(dir / kAnalyticsOutboxName);
  for (std::size_t start = 0, end; (end = bytes.find('\n', start)) != std::string::npos;
       start = end + 1)
    events.push_back(Json::parse(bytes.substr(start, end - start)));
  return events;
}

// The keys stand in the order the outbox writes them, since some tests also use the dumped text as
// a line or for its length.
Json Event(const std::string& service, const std::string& name, Json parameters = Json::object()) {
  return {{"service", service}, {"name", name}, {"parameters", parameters}, {"time", kTime}};
}

// The events of a typical start: the menu opens, then a tale.
void SendTypicalEvents(Analytics& analytics) {
  analytics.SendProductEvent("Open App+");
  analytics.SendAttributionEvent(
      "af_content_view", {{"af_content_type", "MainMenu"}, {"af_content", "MainMenuScene"}});
  analytics.SendAttributionEvent("scene_time",
                                 {{"sceneName", "MainMenuScene"}, {"sceneTime", "75"}});
  analytics.SendAttributionEvent("af_content_view",
                                 {{"af_content_type", "Tales"}, {"af_content", "Колобок"}});
  analytics.SendProductEvent("Open App+");
}

// What SendTypicalEvents should leave behind, in the same order; the two must be changed together.
std::vector<Json> TypicalEvents() {
  return {
      Event("product", "Open App+"),
      Event("attribution", "af_content_view",
            {{"af_content_type", "MainMenu"}, {"af_content", "MainMenuScene"}}),
      Event("attribution", "scene_time", {{"sceneName", "MainMenuScene"}, {"sceneTime", "75"}}),
      Event("attribution", "af_content_view",
            {{"af_content_type", "Tales"}, {"af_content", "Колобок"}}),
      Event("product", "Open App+"),
  };
}

TEST(Analytics, WithoutAnEndpointEventsStayInTheOutbox) {
  for (std::string endpoint : {"", "ftp://127.0.0.1/events", "127.0.0.1/events"}) {
    SCOPED_TRACE("endpoint \"" + endpoint + "\"");
    TempDir dir;
    // The capture starts before the Analytics is built, so a complaint made while it is being set
    // up is caught as well.
    LogCapture capture;
    {
      Analytics analytics(Settings(dir, endpoint));
      SendTypicalEvents(analytics);
    }
    EXPECT_EQ(Outbox(dir), TypicalEvents());
    // No endpoint at all is a normal setup and logs nothing; one that can't be used logs a single
    // line. In both cases the events are kept.
    if (endpoint.empty())
      EXPECT_TRUE(capture.lines().empty());
    else
      EXPECT_EQ(capture.lines(),
                std::vector<std::string>{
                    "Analytics endpoint ignored: not an http:// or https:// address"});
  }
}

// Compares the raw bytes, which also fixes the order of the outer keys, the absence of spaces and
// the closing newline.
TEST(Analytics, OutboxLinesKeepTheParameterOrder) {
  TempDir dir;
  {
    Analytics analytics(Settings(dir, ""));
    analytics.SendAttributionEvent("af_content_view",
                                   {{"af_content_type", "Games"}, {"af_content", "Clock"}});
  }
  EXPECT_EQ(ReadFile(dir / kAnalyticsOutboxName),
            "{\"service\":\"attribution\",\"name\":\"af_content_view\",\"parameters\":{"
            "\"af_content_type\":\"Games\",\"af_content\":\"Clock\"},\"time\":1700000000}\n");
}

TEST(Analytics, AnOutboxLeftByAnEarlierRunGoesOutInOrderedBatches) {
  TempDir dir;
  {
    Analytics offline(Settings(dir, ""));
    SendTypicalEvents(offline);
  }
  Collector collector;
  auto settings = Settings(dir, collector.endpoint());
  settings.batchSize = 2;
  Analytics analytics(settings);

  ASSERT_TRUE(WaitUntil([&] { return Outbox(dir).empty(); }));
  auto events = TypicalEvents();
  // All five events were stored before delivery began, so the split is predictable: two, two and
  // one.
  EXPECT_EQ(collector.batches(), (std::vector<Json>{Json{events[0], events[1]},
                                                    Json{events[2], events[3]}, Json{events[4]}}));
}

TEST(Analytics, EventsSentWhileRunningArriveOnceAndInOrder) {
  TempDir dir;
  Collector collector;
  auto settings = Settings(dir, collector.endpoint());
  settings.batchSize = 2;
  Analytics analytics(settings);
  SendTypicalEvents(analytics);

  ASSERT_TRUE(WaitUntil([&] { return collector.events().size() >= 5 && Outbox(dir).empty(); }));
  EXPECT_EQ(collector.events(), TypicalEvents());
  // Events are sent while delivery is under way, so how they are grouped depends on timing. Only
  // the order and the largest batch size can be relied on.
  for (const auto& batch : collector.batches())
    EXPECT_LE(batch.size(), 2u);
}

TEST(Analytics, EventsWaitForAServerThatIsDownAndGoOutWhenItComesUp) {
  TempDir dir;
  const int port = ClosedPort();
  Analytics analytics(Settings(dir, Collector::Endpoint(port)));
  SendTypicalEvents(analytics);
  // Nothing listens on the port yet, so every event must still be in the file. Reading it without
  // a wait relies on a send having stored its event by the time it returns.
  EXPECT_EQ(Outbox(dir), TypicalEvents());

  // No event is sent after the server appears, so delivery has to come from a retry.
  Collector collector(port);
  ASSERT_TRUE(WaitUntil([&] { return Outbox(dir).empty(); }));
  EXPECT_EQ(collector.events(), TypicalEvents());
}

TEST(Analytics, RefusedBatchesStayInTheOutboxUntilAccepted) {
  TempDir dir;
  Collector collector;
  collector.SetStatus(500);
  Analytics analytics(Settings(dir, collector.endpoint()));
  SendTypicalEvents(analytics);

  ASSERT_TRUE(WaitUntil([&] { return collector.requests() >= 3; }));
  // Every answer so far was a 500, so nothing may have left the outbox, however often it was
  // tried.
  EXPECT_EQ(Outbox(dir), TypicalEvents());
  collector.SetStatus(204);
  ASSERT_TRUE(WaitUntil([&] { return Outbox(dir).empty(); }));
  EXPECT_EQ(collector.events(), TypicalEvents());
}

TEST(Analytics, AServerThatNeverAnswersHoldsUpNeitherEventsNorShutdown) {
  TempDir dir;
  Collector collector;
  collector.Hold();
  {
    auto settings = Settings(dir, collector.endpoint());
    // Were shutdown to wait for the answer, the test would hang.
    settings.requestTimeout = std::chrono::hours(1);
    Analytics analytics(settings);
    analytics.SendProductEvent("Open App+");
    // Makes sure a request is hanging at the server before more events are sent and the Analytics
    // is destroyed.
    ASSERT_TRUE(WaitUntil([&] { return collector.requests() >= 1; }));
    SendTypicalEvents(analytics);
  }
  // The first event was posted but never answered, so it must still be in the file, ahead of the
  // five sent while its request hung.
  auto expected = TypicalEvents();
  expected.insert(expected.begin(), Event("product", "Open App+"));
  EXPECT_EQ(Outbox(dir), expected);
  EXPECT_TRUE(collector.batches().empty());
}

TEST(Analytics, ALineCutShortByACrashIsDroppedAndTheRestDelivered) {
  TempDir dir;
  // One whole line, then a fragment with no newline. The next event must not be glued to that
  // fragment, or it would be lost with it.
  WriteFile(dir / kAnalyticsOutboxName,
            Event("product", "Open App+").dump() + "\n{\"service\":\"attribution\",\"na");
  Collector collector;
  Analytics analytics(Settings(dir, collector.endpoint()));
  analytics.SendProductEvent("after");

  ASSERT_TRUE(WaitUntil([&] { return collector.events().size() >= 2 && Outbox(dir).empty(); }));
  EXPECT_EQ(collector.events(),
            (std::vector<Json>{Event("product", "Open App+"), Event("product", "after")}));
}

TEST(Analytics, AFullOutboxDropsNewEventsWithALogLineAndKeepsTheOld) {
  TempDir dir;
  auto settings = Settings(dir, "");
  // Room for exactly two lines, each with its newline. The second event fills the outbox to the
  // last byte and is still taken; the third is dropped.
  settings.maxOutboxBytes = 2 * (Event("product", "Open App+").dump().size() + 1);
  Analytics analytics(settings);
  LogCapture capture;
  for (int i = 0; i < 3; ++i)
    analytics.SendProductEvent("Open App+");
  EXPECT_EQ(Outbox(dir), (std::vector<Json>(2, Event("product", "Open App+"))));
  EXPECT_EQ(capture.lines(),
            std::vector<std::string>{"Analytics event not stored: the outbox is full"});
}

TEST(Analytics, TheObserverHearsOfEventsOnceTheyAreInTheOutboxAndOfNoOthers) {
  TempDir dir;
  auto settings = Settings(dir, "");
  settings.maxOutboxBytes = 2 * (Event("product", "Open App+").dump().size() + 1);
  std::vector<std::size_t> storedWhenHeard;
  // The observer reads the file itself, so the sizes 1 and 2 show that each event was already
  // written when it was called. The third event doesn't fit and must bring no call. The list is
  // declared before the Analytics, so it outlives the callback that refers to it.
  settings.onStored = [&](const AnalyticsEvent& event) {
    EXPECT_EQ(event, (AnalyticsEvent{AnalyticsService::Product, "Open App+", {}, kTime}));
    storedWhenHeard.push_back(Outbox(dir).size());
  };
  Analytics analytics(settings);
  LogCapture capture;
  for (int i = 0; i < 3; ++i)
    analytics.SendProductEvent("Open App+");
  EXPECT_EQ(storedWhenHeard, (std::vector<std::size_t>{1, 2}));
}

TEST(Analytics, TheEngineReportsToTheServicesItWasGivenAndOnesNotSetUpDropEvents) {
  TempDir dir;
  // An Analytics built without settings accepts the call and stores nothing, so only the engine's
  // event is expected below.
  Analytics().SendProductEvent("dropped");
  {
    Services services;
    services.Add(std::make_shared<Analytics>(Settings(dir, "")));
    Engine engine(std::move(services));
    engine.Service<Analytics>().SendProductEvent("Open App+");
  }
  EXPECT_EQ(Outbox(dir), std::vector<Json>{Event("product", "Open App+")});
}

TEST(ParseHttpEndpoint, SplitsOriginAndTargetOfHttpAddressesOnly) {
  // An empty parts means the address is refused. Accepted ones lose their fragment, and a missing
  // path becomes "/", also in front of a bare query.
  struct Case {
    std::string url;
    std::optional<std::pair<std::string, std::string>> parts;
  };
  const std::vector<Case> cases = {
      {"http://127.0.0.1:8080/events", {{"http://127.0.0.1:8080", "/events"}}},
      {"https://stats.example.org", {{"https://stats.example.org", "/"}}},
      {"https://stats.example.org?app=tales", {{"https://stats.example.org", "/?app=tales"}}},
      {"http://[::1]:9000/a/b?c=d#part", {{"http://[::1]:9000", "/a/b?c=d"}}},
      {"", std::nullopt},
      {"ftp://example.org/", std::nullopt},
      {"example.org/events", std::nullopt},
      {"http://user@example.org/", std::nullopt},
      {"http://example.org/with space", std::nullopt},
      {"http://example.org:123456/", std::nullopt},
      {"http:///events", std::nullopt},
  };
  for (const auto& [url, parts] : cases) {
    SCOPED_TRACE(url);
    auto endpoint = ParseHttpEndpoint(url);
    // Stopping here on a mismatch is what makes it valid to read parts below whenever there is an
    // endpoint.
    ASSERT_EQ(endpoint.has_value(), parts.has_value());
    if (endpoint) {
      EXPECT_EQ(endpoint->origin, parts->first);
      EXPECT_EQ(endpoint->target, parts->second);
    }
  }
}

}  // namespace
}  // namespace tales
