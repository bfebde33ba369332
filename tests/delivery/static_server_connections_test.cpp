// How the static server treats its connections: many at once from one thread, idle and slow
// ones, broken requests, keep-alive and stopping.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "delivery/net/connection_loop.h"
#include "delivery/net/static_server.h"
#include "support/hang_guard.h"
#include "support/loopback_socket.h"
#include "support/temp_dir.h"

namespace tales::net {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackSocket;
using testing::ResponseField;
using testing::ResponseStatus;
using testing::TempDir;
using testing::WriteFile;

constexpr auto kPatience = testing::kHangGuard;
constexpr std::size_t kLargeBytes = 16 << 20;

std::string Request(const std::string& method, const std::string& path) {
  return method + " " + path + " HTTP/1.1\r\nHost: test\r\n\r\n";
}

std::size_t BodyLength(const std::string& head) {
  auto length = ResponseField(head, "Content-Length");
  return length.empty() ? 0 : std::stoul(length);
}

class StaticServerConnectionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir_ / "site" / "small.txt", "hello");
    large_.resize(kLargeBytes);
    for (std::size_t i = 0; i < large_.size(); ++i)
      large_[i] = static_cast<char>(i % 251);
    WriteFile(dir_ / "site" / "large.bin", large_);
    const Result<void> started = server_.Start("127.0.0.1", 0);
    ASSERT_TRUE(started) << started.error();
  }

  std::unique_ptr<LoopbackSocket> Connect(int receiveBuffer = 0) {
    auto socket = std::make_unique<LoopbackSocket>(server_.port(), receiveBuffer);
    EXPECT_TRUE(socket->connected());
    return socket;
  }

  // The small file through a client library on a connection of its own.
  bool SmallFileArrives() {
    httplib::Client client("127.0.0.1", server_.port());
    client.set_read_timeout(kPatience);
    auto response = client.Get("/small.txt");
    return response && response->status == 200 && response->body == "hello";
  }

  // A reader that asked for the large file and reads none of it, once its answer's head came.
  std::unique_ptr<LoopbackSocket> StalledReader() {
    auto reader = Connect(4096);
    EXPECT_TRUE(reader->Send(Request("GET", "/large.bin")));
    auto head = reader->ReadHead(kPatience);
    EXPECT_EQ(ResponseStatus(head), 200);
    EXPECT_EQ(ResponseField(head, "Content-Length"), std::to_string(kLargeBytes));
    return reader;
  }

  TempDir dir_;
  std::string large_;
  StaticServer server_{dir_ / "site"};
};

TEST_F(StaticServerConnectionsTest, AnswersWhileAHundredIdleConnectionsAreHeldOpen) {
  std::vector<std::unique_ptr<LoopbackSocket>> idle;
  for (int i = 0; i < 100; ++i)
    idle.push_back(Connect());
  EXPECT_TRUE(SmallFileArrives());
  // Answered while they all still wait, not after they were dropped for idling.
  for (auto& socket : idle)
    EXPECT_FALSE(socket->ReadUntilClosed(0ms).closed);
}

TEST_F(StaticServerConnectionsTest, ClosesAConnectionThatStaysIdle) {
  auto silent = Connect();
  auto halfAHead = Connect();
  ASSERT_TRUE(halfAHead->Send("GET /small.txt HTTP/1.1\r\nHost: te"));
  auto received = silent->ReadUntilClosed(kIdleTimeout + kPatience);
  EXPECT_TRUE(received.closed);
  EXPECT_EQ(received.bytes, "");
  // A client that began a request is told why it ends.
  received = halfAHead->ReadUntilClosed(kIdleTimeout + kPatience);
  EXPECT_TRUE(received.closed);
  EXPECT_EQ(ResponseStatus(received.bytes), 408);
}

TEST_F(StaticServerConnectionsTest, AHeadThatTricklesInIsCutOffAtItsTimeLimit) {
  auto trickle = Connect();
  ASSERT_TRUE(trickle->Send("GET /small.txt HTTP/1.1\r\nHost: test\r\nX-Slow: "));
  // A byte a second never lets the connection idle, and the field never ends; the server must
  // end it at the head's limit.
  int sent = 0;
  for (; sent < 3 * kHeadTimeout.count(); ++sent) {
    if (!trickle->Send("a")) break;
    auto received = trickle->ReadUntilClosed(1s);
    if (received.closed) {
      EXPECT_EQ(ResponseStatus(received.bytes), 408);
      return;
    }
  }
  FAIL() << "still open after " << sent << " bytes of the field";
}

TEST_F(StaticServerConnectionsTest, AnswersBrokenOrRefusedRequests) {
  struct Case {
    const char* name;
    std::string request;
    int status;
    const char* allow;
    bool closes;
  };
  const Case cases[] = {
      {"head too large",
       "GET /small.txt HTTP/1.1\r\nHost: test\r\nX-Long: " + std::string(kMaxHeadBytes, 'a'), 431,
       "", true},
      {"not HTTP", "HELLO THERE\r\n\r\n", 400, "", true},
      {"no Host", "GET /small.txt HTTP/1.1\r\n\r\n", 400, "", true},
      {"another method", Request("DELETE", "/small.txt"), 405, "GET, HEAD", false},
      {"another method with a body",
       "POST /small.txt HTTP/1.1\r\nHost: test\r\nContent-Length: 3\r\n\r\nabc", 405, "GET, HEAD",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto socket = Connect();
    ASSERT_TRUE(socket->Send(c.request));
    auto head = socket->ReadHead(kPatience);
    EXPECT_EQ(ResponseStatus(head), c.status) << head;
    EXPECT_EQ(ResponseField(head, "Allow"), c.allow);
    EXPECT_EQ(ResponseField(head, "Connection"), c.closes ? "close" : "");
    socket->Read(BodyLength(head), kPatience);
    // A connection that ends ends after its answer; one that goes on takes the next request.
    if (c.closes) {
      EXPECT_TRUE(socket->ReadUntilClosed(kPatience).closed);
    } else {
      ASSERT_TRUE(socket->Send(Request("GET", "/small.txt")));
      EXPECT_EQ(ResponseStatus(socket->ReadHead(kPatience)), 200);
    }
  }
}

TEST_F(StaticServerConnectionsTest, KeepsTheConnectionOpenForTheNextRequests) {
  // Ranges are for GET alone: a HEAD tells of the whole file.
  auto socket = Connect();
  ASSERT_TRUE(socket->Send("HEAD /small.txt HTTP/1.1\r\nHost: test\r\nRange: bytes=1-2\r\n\r\n"));
  auto head = socket->ReadHead(kPatience);
  EXPECT_EQ(ResponseStatus(head), 200);
  EXPECT_EQ(ResponseField(head, "Content-Length"), "5");
  EXPECT_EQ(ResponseField(head, "Content-Type"), "text/plain; charset=utf-8");
  EXPECT_FALSE(ResponseField(head, "Date").empty());

  // The HEAD answer carried no body: what follows is the next answer, whole.
  ASSERT_TRUE(socket->Send(Request("GET", "/small.txt")));
  head = socket->ReadHead(kPatience);
  EXPECT_EQ(ResponseStatus(head), 200);
  EXPECT_EQ(socket->Read(5, kPatience), "hello");

  // Requests sent together are answered in turn.
  ASSERT_TRUE(socket->Send("GET /small.txt HTTP/1.1\r\nHost: test\r\nRange: bytes=1-2\r\n\r\n" +
                           Request("GET", "/missing.txt") +
                           "GET /small.txt HTTP/1.1\r\nHost: test\r\nConnection: close\r\n\r\n"));
  head = socket->ReadHead(kPatience);
  EXPECT_EQ(ResponseStatus(head), 206);
  EXPECT_EQ(socket->Read(2, kPatience), "el");
  head = socket->ReadHead(kPatience);
  EXPECT_EQ(ResponseStatus(head), 404);
  socket->Read(BodyLength(head), kPatience);
  head = socket->ReadHead(kPatience);
  EXPECT_EQ(ResponseStatus(head), 200);
  EXPECT_EQ(ResponseField(head, "Connection"), "close");
  auto rest = socket->ReadUntilClosed(kPatience);
  EXPECT_EQ(rest.bytes, "hello");
  EXPECT_TRUE(rest.closed);
}

TEST_F(StaticServerConnectionsTest, ASlowReaderHoldsUpNoOtherClientAndGetsAllLater) {
  auto reader = StalledReader();
  EXPECT_TRUE(SmallFileArrives());
  EXPECT_TRUE(reader->Read(kLargeBytes, kPatience) == large_);
}

TEST_F(StaticServerConnectionsTest, AFileThatShrinksWhileSentEndsTheConnection) {
  auto reader = StalledReader();
  std::filesystem::resize_file(dir_ / "site" / "large.bin", 1000);
  auto received = reader->ReadUntilClosed(kPatience);
  EXPECT_TRUE(received.closed);
  EXPECT_LT(received.bytes.size(), kLargeBytes);
}

TEST_F(StaticServerConnectionsTest, RefusesConnectionsBeyondItsLimit) {
  std::vector<std::unique_ptr<LoopbackSocket>> held;
  for (std::size_t i = 0; i < kMaxConnections; ++i)
    held.push_back(Connect());
  auto refused = Connect();
  auto answer = refused->ReadUntilClosed(kPatience);
  EXPECT_TRUE(answer.closed);
  EXPECT_EQ(ResponseStatus(answer.bytes), 503);
  // With one of them gone there is room again, once the server has seen it go.
  held.pop_back();
  auto giveUp = std::chrono::steady_clock::now() + kPatience;
  bool arrived = SmallFileArrives();
  while (!arrived && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(10ms);
    arrived = SmallFileArrives();
  }
  EXPECT_TRUE(arrived);
}

TEST_F(StaticServerConnectionsTest, StopClosesEveryConnectionAlsoInTheMiddleOfAnAnswer) {
  auto idle = Connect();
  auto reader = StalledReader();
  server_.Stop();
  EXPECT_TRUE(idle->ReadUntilClosed(kPatience).closed);
  auto received = reader->ReadUntilClosed(kPatience);
  EXPECT_TRUE(received.closed);
  EXPECT_LT(received.bytes.size(), kLargeBytes);
}

}  // namespace
}  // namespace tales::net
