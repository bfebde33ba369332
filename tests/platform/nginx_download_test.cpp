// Downloads from Debian's nginx, a static web server as production would use.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/net/downloader.h"
#include "platform/net/sha256.h"
#include "support/download_runner.h"
#include "support/temp_dir.h"

// POSIX leaves it to the program to declare this variable; it hands the test's own environment on
// to nginx.
extern char** environ;

namespace tales::net {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

constexpr const char* kNginx = "/usr/sbin/nginx";

// Port 0 in the zeroed address lets the system pick an unused port, which getsockname then reads
// back. Closing the socket releases it for nginx to bind.
int FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// Uses a new socket for each attempt and closes it straight away; a refused connection simply
// gives false.
bool Accepts(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  close(fd);
  return connected;
}

// nginx in the foreground, every path it writes inside one temporary folder.
class Nginx {
 public:
  Nginx(const std::filesystem::path& work, const std::filesystem::path& root)
      : port_(FreeLoopbackPort()) {
    // Relative paths are taken from the prefix folder given on the command line.
    std::string config = R"(daemon off;
master_process off;
pid nginx.pid;
error_log error.log;
events { worker_connections 64; }
http {
  include /etc/nginx/mime.types;
  access_log off;
  client_body_temp_path body;
  proxy_temp_path proxy;
  fastcgi_temp_path fastcgi;
  uwsgi_temp_path uwsgi;
  scgi_temp_path scgi;
  server {
    listen 127.0.0.1:PORT;
    root ROOT;
    rewrite ^/old/(.*)$ /books/$1 redirect;
  }
}
)";
    // Both placeholders are in capitals and find is case-sensitive, so the root directive itself
    // is not matched.
    config.replace(config.find("PORT"), 4, std::to_string(port_));
    config.replace(config.find("ROOT"), 4, root.string());
    WriteFile(work / "nginx.conf", config);
    auto conf = (work / "nginx.conf").string();
    auto log = (work / "error.log").string();
    std::vector<std::string> args = {kNginx, "-p", work.string(), "-c", conf, "-e", log};
    // posix_spawn wants writable strings and a null pointer at the end. The pointers lead into
    // args, which must stay unchanged until the call is made.
    std::vector<char*> argv;
    for (auto& arg : args)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    // On failure the pid is left unspecified, so it is set to -1 for the other methods to
    // recognise.
    if (posix_spawn(&pid_, kNginx, nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
  }

  ~Nginx() {
    // Covers a server that never started or was already reaped. Passing -1 to kill would signal
    // every process the user may reach.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Waits for the exit, so nginx is gone before the temporary folder, declared earlier in the
    // test, is removed.
    waitpid(pid_, nullptr, 0);
  }

  // Waits until it accepts connections; false if it exited or never did.
  bool WaitUntilReady() {
    // At most 500 attempts with 10 ms pauses, about five seconds in all.
    for (int attempt = 0; attempt < 500 && pid_ > 0; ++attempt) {
      if (Accepts(port_)) return true;
      // With WNOHANG the call returns 0 while nginx runs. Once it returns the pid, the process is
      // reaped and the number may be reused, so it is forgotten.
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  int port_;
  pid_t pid_ = -1;
};

TEST(NginxDownload, ServesAFolderThatDownloadsIntoTheCache) {
  if (access(kNginx, X_OK) != 0) GTEST_SKIP() << "nginx is not installed";
  TempDir dir;
  // Started as root, nginx answers as an unprivileged user, who must be able to read the site.
  std::filesystem::permissions(
      dir.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                      std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                      std::filesystem::perms::others_exec);
  std::string body(512 * 1024, '\0');
  // The values run through 0 to 250 and repeat every 251 bytes, so the file holds zero bytes and
  // bytes above 127.
  for (std::size_t i = 0; i < body.size(); ++i)
    body[i] = static_cast<char>(i * 31 % 251);
  WriteFile(dir / "site" / "books" / "kolobok.zip", body);
  std::filesystem::create_directories(dir / "nginx");
  Nginx nginx(dir / "nginx", dir / "site");
  ASSERT_TRUE(nginx.WaitUntilReady()) << ReadFile(dir / "nginx" / "error.log");

  DownloadRequest request;
  // The file is under /books, so this request succeeds only if the downloader follows the redirect
  // from /old.
  request.url = nginx.Url("/old/kolobok.zip");
  request.destination = dir / "cache" / "kolobok.zip";
  request.expectedSize = body.size();
  request.expectedSha256 = Sha256Hex(body);
  auto finished = testing::DownloadToEnd(request);
  EXPECT_EQ(finished.result.status, DownloadStatus::kOk) << finished.result.message;
  // Compared inside EXPECT_TRUE, so that a mismatch does not print half a megabyte twice.
  EXPECT_TRUE(ReadFile(dir / "cache" / "kolobok.zip") == body);
  ASSERT_FALSE(finished.progress.empty());
  EXPECT_EQ(finished.progress.back().total, body.size());

  // The destination stays the same, so a failed download must leave the file from the first one as
  // it was.
  request.url = nginx.Url("/books/missing.zip");
  finished = testing::DownloadToEnd(request);
  EXPECT_EQ(finished.result.status, DownloadStatus::kHttpError);
  EXPECT_EQ(finished.result.httpCode, 404);
  EXPECT_TRUE(ReadFile(dir / "cache" / "kolobok.zip") == body);
}

}  // namespace
}  // namespace tales::net
