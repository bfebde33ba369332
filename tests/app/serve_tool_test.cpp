/*
 * Starts the real program with `serve` as a child process and speaks HTTP to it over the loopback
 * interface. ServeProcess owns the child and the pipe from its output; the first line printed
 * there carries the address, which the tests must read before they can connect. Ordinary requests
 * go through httplib, while those that depend on exact bytes, partial heads or the way a
 * connection ends are built by Get and sent over raw sockets. The last test covers command lines
 * that must end the program at once.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "delivery/net/connection_loop.h"
#include "support/hang_guard.h"
#include "support/loopback_socket.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackSocket;
using testing::ResponseField;
using testing::ResponseStatus;
using testing::RunProgram;
using testing::TempDir;
using testing::WriteFile;

// The upper limit of a single wait. It is reached only when something hangs, so a passing run does
// not take this long.
constexpr auto kPatience = testing::kHangGuard;

// `tales serve` as its own process, with its standard output read line by line.
class ServeProcess {
 public:
  explicit ServeProcess(std::vector<std::string> words) {
    int fds[2];
    // With no pipe nothing is started: `pid_` stays -1 and `out_` null, FirstLine returns an empty
    // text, and the test fails when it looks for the address.
    if (pipe(fds) != 0) return;
    words.insert(words.begin(), {TALES_BINARY, "serve"});
    std::vector<char*> argv;
    // The pointers lead into the strings of `words`, which must not be changed or moved until the
    // spawn is done.
    for (auto& word : words)
      argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    // The child has no use for the reading end. Closing it there leaves the parent as its only
    // holder, so writes fail once the parent has closed it.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // The process id is unspecified after a failed spawn, so it is set back to -1, which the
    // destructor takes as nothing to stop.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its writing end; while it held one, reading would never meet the end of
    // the stream, and FirstLine would block if the child died without printing.
    close(fds[1]);
    out_ = fdopen(fds[0], "r");
  }
  // Covers tests that end early on a failed assertion: the child is killed and reaped, so neither
  // a running server nor a zombie stays behind. After Stop only the stream is left to close.
  ~ServeProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ != nullptr) fclose(out_);
  }
  // A copy would kill the same child and close the same stream a second time.
  ServeProcess(const ServeProcess&) = delete;
  ServeProcess& operator=(const ServeProcess&) = delete;

  std::string FirstLine() {
    char line[512] = {};
    // Blocks until a line arrives or the child closes its output. A line longer than 511
    // characters comes back cut.
    if (out_ == nullptr || fgets(line, sizeof line, out_) == nullptr) return {};
    return line;
  }

  // Asks it to stop as a terminal would; its exit code.
  int Stop() {
    // Needs a child that was started and not yet stopped: with a `pid_` of -1, kill would address
    // all processes the user may signal.
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    // The id is free for reuse once the child is reaped, so the destructor must not signal it
    // again.
    pid_ = -1;
    // A child ended by the signal itself gives -1. An expected 0 therefore proves that the server
    // caught SIGTERM and left in the normal way.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
};

TEST(ServeTool, ServesTheFolderWithByteRangesUntilTerminated) {
  TempDir dir;
  WriteFile(dir / "site/catalog.json", R"({"keys": {}})");
  // Port 0 lets the system choose a free port, so tests running side by side do not collide. The
  // port chosen is known only from the printed line.
  ServeProcess serve({(dir / "site").string(), "--port", "0"});
  std::string line = serve.FirstLine();
  auto at = line.find("http://127.0.0.1:");
  ASSERT_NE(at, std::string::npos) << line;
  int port = std::stoi(line.substr(at + 17));

  httplib::Client client("127.0.0.1", port);
  auto whole = client.Get("/catalog.json");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->status, 200);
  EXPECT_EQ(whole->body, R"({"keys": {}})");
  // Both ends of a byte range are included and counting starts at 0: in {"keys": {}} the brace is
  // byte 0, the quote byte 1, and bytes 2 to 5 are the word keys.
  auto part = client.Get("/catalog.json", {{"Range", "bytes=2-5"}});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->status, 206);
  EXPECT_EQ(part->body, "keys");
  auto missing = client.Get("/../secret");
  ASSERT_TRUE(missing);
  EXPECT_NE(missing->status, 200);

  EXPECT_EQ(serve.Stop(), 0);
}

// `tales serve` of a folder holding small.txt ("hello"), on a port of its own.
class Served : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir_ / "site/small.txt", "hello");
    std::string line = serve_.FirstLine();
    auto at = line.find("http://127.0.0.1:");
    // A fatal failure in SetUp keeps the test body from running, so no test connects to port 0.
    ASSERT_NE(at, std::string::npos) << line;
    port_ = std::stoi(line.substr(at + 17));
  }

  std::unique_ptr<LoopbackSocket> Connect() {
    auto socket = std::make_unique<LoopbackSocket>(port_);
    // An expectation rather than an assertion, since the fatal kind cannot be used in a function
    // that returns a value.
    EXPECT_TRUE(socket->connected());
    return socket;
  }

  // The order of these members matters: the folder must exist before the server gets its path, and
  // as destruction runs backwards, the server is gone before the folder is removed.
  TempDir dir_;
  ServeProcess serve_{{(dir_ / "site").string(), "--port", "0"}};
  int port_ = 0;
};

// Builds a whole request head. Each line in `fields` must bring its own line end, because the one
// added after them forms the blank line that closes the head.
std::string Get(const std::string& fields, const std::string& target = "/small.txt",
                const std::string& version = "HTTP/1.1", const std::string& method = "GET") {
  return method + " " + target + " " + version + "\r\nHost: test\r\n" + fields + "\r\n";
}

TEST_F(Served, AnswersTargetsVersionsAndConditionsAsHttpAsks) {
  // One plain request first, to learn the tag and time that the conditions below are made from.
  auto first = Connect();
  ASSERT_TRUE(first->Send(Get("")));
  const std::string head = first->ReadHead(kPatience);
  const std::string tag = ResponseField(head, "ETag");
  const std::string changed = ResponseField(head, "Last-Modified");
  ASSERT_EQ(ResponseStatus(head), 200) << head;
  ASSERT_FALSE(tag.empty());
  ASSERT_FALSE(changed.empty());
  // The same tag marked as weak. If-None-Match must still accept it, while If-Match, which
  // compares strongly, must not.
  const std::string weak = "W/" + tag;
  const std::string other = "\"other\"";
  const std::string before = "Sun, 06 Nov 1994 08:49:37 GMT";
  const std::string port = std::to_string(port_);

  struct Case {
    std::string name;
    std::string request;
    int status;
    std::string body;  // of a 200 or 206; an error's is not looked at
  };
  // A condition that finds the client's copy current gives 304, a failed precondition 412.
  // If-Range only decides whether the range counts: bytes 1 to 2 of "hello" are "el" with the
  // right tag, and with another tag the whole file is sent with 200.
  const Case cases[] = {
      {"absolute-form target", Get("", "http://127.0.0.1:" + port + "/small.txt"), 200, "hello"},
      {"absolute-form with a query", Get("", "HTTP://test/small.txt?x=1"), 200, "hello"},
      {"target too long", Get("", "/" + std::string(20000, 'a')), 414, ""},
      {"a later minor version", Get("", "/small.txt", "HTTP/1.2"), 200, "hello"},
      {"If-None-Match the tag", Get("If-None-Match: " + tag + "\r\n"), 304, ""},
      {"If-None-Match the weak tag", Get("If-None-Match: " + weak + "\r\n"), 304, ""},
      {"If-None-Match in a list", Get("If-None-Match: " + other + ", " + tag + "\r\n"), 304, ""},
      {"If-None-Match another", Get("If-None-Match: " + other + "\r\n"), 200, "hello"},
      {"If-None-Match any", Get("If-None-Match: *\r\n"), 304, ""},
      {"If-None-Match on a HEAD",
       Get("If-None-Match: " + tag + "\r\n", "/small.txt", "HTTP/1.1", "HEAD"), 304, ""},
      {"If-Modified-Since its time", Get("If-Modified-Since: " + changed + "\r\n"), 304, ""},
      {"If-Modified-Since before", Get("If-Modified-Since: " + before + "\r\n"), 200, "hello"},
      {"If-Modified-Since in the RFC 850 form",
       Get("If-Modified-Since: Sunday, 06-Nov-94 08:49:37 GMT\r\n"), 200, "hello"},
      {"If-Modified-Since not a date", Get("If-Modified-Since: soon\r\n"), 200, "hello"},
      {"If-None-Match decides over If-Modified-Since",
       Get("If-None-Match: " + other + "\r\nIf-Modified-Since: " + changed + "\r\n"), 200, "hello"},
      {"If-Match the tag", Get("If-Match: " + tag + "\r\n"), 200, "hello"},
      {"If-Match any", Get("If-Match: *\r\n"), 200, "hello"},
      {"If-Match another", Get("If-Match: " + other + "\r\n"), 412, ""},
      {"If-Match compares strongly", Get("If-Match: " + weak + "\r\n"), 412, ""},
      {"If-Unmodified-Since before", Get("If-Unmodified-Since: " + before + "\r\n"), 412, ""},
      {"If-Unmodified-Since its time", Get("If-Unmodified-Since: " + changed + "\r\n"), 200,
       "hello"},
      {"If-Match decides over If-Unmodified-Since",
       Get("If-Match: " + tag + "\r\nIf-Unmodified-Since: " + before + "\r\n"), 200, "hello"},
      {"412 before 304", Get("If-Match: " + other + "\r\nIf-None-Match: " + tag + "\r\n"), 412, ""},
      {"If-Range the tag", Get("Range: bytes=1-2\r\nIf-Range: " + tag + "\r\n"), 206, "el"},
      {"If-Range another", Get("Range: bytes=1-2\r\nIf-Range: " + other + "\r\n"), 200, "hello"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A connection for each case, so one that the server closes, as it may after an error, does
    // not disturb the next.
    auto socket = Connect();
    ASSERT_TRUE(socket->Send(c.request));
    const std::string answer = socket->ReadHead(kPatience);
    EXPECT_EQ(ResponseStatus(answer), c.status) << answer;
    // A 304 has no body; it must repeat the tag and is expected to name no length.
    if (c.status == 304) {
      EXPECT_EQ(ResponseField(answer, "ETag"), tag);
      EXPECT_EQ(ResponseField(answer, "Content-Length"), "");
    }
    const std::string length = ResponseField(answer, "Content-Length");
    // The body is read even where it is not compared, since bytes left over would be taken for the
    // start of the next answer. Without a length, as with 304, nothing is read.
    const std::string body = socket->Read(length.empty() ? 0 : std::stoul(length), kPatience);
    if (c.status == 200 || c.status == 206) {
      EXPECT_EQ(body, c.body);
    }
    // What ends the connection ends it after the answer; otherwise the next request follows.
    if (ResponseField(answer, "Connection") == "close") {
      EXPECT_TRUE(socket->ReadUntilClosed(kPatience).closed);
    } else {
      // A second request on the same connection shows that the server found the right end of the
      // first one.
      ASSERT_TRUE(socket->Send(Get("")));
      EXPECT_EQ(ResponseStatus(socket->ReadHead(kPatience)), 200);
    }
  }
}

TEST_F(Served, ClientsTricklingTheirHeadsHoldNoSlotFromWholeRequests) {
  // Every slot taken by a client that has sent a part of its head and goes on slowly.
  std::vector<std::unique_ptr<LoopbackSocket>> slow;
  for (std::size_t i = 0; i < net::kMaxConnections; ++i) {
    slow.push_back(Connect());
    // The head breaks off inside a field name, so the server has to keep waiting for the rest.
    ASSERT_TRUE(slow.back()->Send("GET /small.txt HTTP/1.1\r\nX"));
  }
  ASSERT_TRUE(slow.back()->Send("-"));
  // The server reads those bytes in its round after accepting; a request that comes sooner finds
  // no slot that may give way yet and is told 503. Once the heads are read it is served.
  const auto giveUpAt = std::chrono::steady_clock::now() + kPatience;
  for (;;) {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(kPatience);
    auto response = client.Get("/small.txt");
    ASSERT_TRUE(response);
    // Only 503 is tried again, each time with a new client and so a new connection; another status
    // ends the loop and is judged by the requests below.
    if (response->status != 503) break;
    ASSERT_LT(std::chrono::steady_clock::now(), giveUpAt) << "the trickling heads never gave way";
  }
  // Further requests must succeed at the first try, now that the server has read the partial
  // heads.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(kPatience);
    auto response = client.Get("/small.txt");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, "hello");
  }
  // Those that gave way were told why before their connection ended.
  const auto told = slow.front()->ReadUntilClosed(kPatience);
  EXPECT_TRUE(told.closed);
  EXPECT_EQ(ResponseStatus(told.bytes), 408);
}

TEST_F(Served, AClientThereIsNoRoomForGetsItsAnswerNotAReset) {
  // Every slot taken by a connection that has sent nothing yet, which may not be pushed out.
  std::vector<std::unique_ptr<LoopbackSocket>> held;
  for (std::size_t i = 0; i < net::kMaxConnections; ++i)
    held.push_back(Connect());
  // One connection more than the server has slots for. It gets its 503 without having sent a
  // request.
  auto refused = Connect();
  EXPECT_EQ(ResponseStatus(refused->ReadHead(kPatience)), 503);
  // What the client sends after the answer came is still taken, not answered by a reset that
  // would make the client's writes fail; then the connection ends in order.
  EXPECT_TRUE(refused->Send(Get("")));
  EXPECT_TRUE(refused->ReadUntilClosed(kPatience).closed);
  // Writing still works after the server has closed its side in order; had a reset arrived, this
  // send would fail.
  EXPECT_TRUE(refused->Send(Get("")));
}

TEST(ServeTool, BadCommandLinesAreUsageErrors) {
  // In turn: no folder, a port that is no number, a port without its value, a second folder, and
  // an unknown option. Each must give exit code 2 and the usage text.
  const std::vector<std::vector<std::string>> cases = {
      {}, {"dir", "--port", "http"}, {"dir", "--port"}, {"dir", "other"}, {"dir", "--fast"}};
  for (const auto& words : cases) {
    std::vector<std::string> argv = {TALES_BINARY, "serve"};
    argv.insert(argv.end(), words.begin(), words.end());
    auto result = RunProgram(argv);
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_NE(result.err.find("usage: tales serve DIR"), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace tales
