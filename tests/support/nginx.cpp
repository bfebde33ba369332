/*
 * Runs an nginx process for as long as an object lives. The constructor picks a port, writes it
 * into a configuration in the work folder and spawns the server without waiting for it, so callers
 * go through WaitUntilReady before their first request. The process id is the shared state: -1
 * means there is no child left to signal or reap.
 */
#include "support/nginx.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace tales::testing {
namespace {

// Binding to port 0 lets the kernel choose a free port, which getsockname then reads back. The
// socket is closed so that nginx can bind the port itself.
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

}  // namespace

bool HaveNginx() {
  return access(kNginx, X_OK) == 0;
}

// Folders become 0755, since without the execute bit nothing beneath them can be reached, and
// files 0644. The parents of the folder are left as they are.
void OpenToEveryone(const std::filesystem::path& folder) {
  using std::filesystem::perms;
  auto readable = perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                  perms::others_exec;
  std::filesystem::permissions(folder, readable);
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder))
    std::filesystem::permissions(item.path(), item.is_directory()
                                                  ? readable
                                                  : perms::owner_read | perms::owner_write |
                                                        perms::group_read | perms::others_read);
}

Nginx::Nginx(const std::filesystem::path& work, const std::filesystem::path& root)
    : work_(work), port_(FreeLoopbackPort()) {
  std::filesystem::create_directories(work);
  // Relative paths are taken from the prefix folder given on the command line.
  std::string config = R"(daemon off;
master_process off;
pid nginx.pid;
error_log error.log;
events { worker_connections 64; }
http {
  include /etc/nginx/mime.types;
  access_log off;
  sendfile on;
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
  // The search is case-sensitive, so the lower-case root directive stays and only the placeholder
  // is replaced.
  config.replace(config.find("PORT"), 4, std::to_string(port_));
  config.replace(config.find("ROOT"), 4, root.string());
  WriteFile(work / "nginx.conf", config);
  auto conf = (work / "nginx.conf").string();
  auto log = (work / "error.log").string();
  std::vector<std::string> args = {kNginx, "-p", work.string(), "-c", conf, "-e", log};
  // These pointers lead into the strings of args, which must stay unchanged until the spawn; the
  // list has to end with a null pointer.
  std::vector<char*> argv;
  for (auto& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  // With daemon and master process off, nginx stays in the process spawned here, so this id is the
  // one that serves, gets the signal and is waited for.
  if (posix_spawn(&pid_, kNginx, nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
}

Nginx::~Nginx() {
  // The check matters: kill with -1 would signal every process this user may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

bool Nginx::WaitUntilReady() {
  // 500 tries with 10 ms between them make about five seconds.
  for (int attempt = 0; attempt < 500 && pid_ > 0; ++attempt) {
    if (Accepts(port_)) return true;
    // This call also reaps a child that has exited, after which its number may be reused, so it is
    // forgotten at once.
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

std::string Nginx::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string Nginx::ErrorLog() const {
  std::error_code missing;
  return std::filesystem::exists(work_ / "error.log", missing) ? ReadFile(work_ / "error.log")
                                                               : std::string();
}

}  // namespace tales::testing
