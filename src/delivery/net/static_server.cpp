/*
 * Serves the files of one folder over HTTP from a thread of its own. Start resolves the folder,
 * opens the listening socket and starts the thread, which runs ServeConnections with Respond as
 * its handler; Stop signals an eventfd and joins the thread. Respond finds and opens the file,
 * weighs the preconditions and the range, and returns a Response that takes over the open
 * descriptor. A joinable thread_ marks the server as running; it, stop_ and port_ change without a
 * lock, so Start and Stop must not run at the same time.
 */
#include "delivery/net/static_server.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "delivery/net/byte_range.h"
#include "delivery/net/connection_loop.h"
#include "delivery/net/http_text.h"
#include "delivery/net/preconditions.h"
#include "delivery/net/zip_archive.h"

namespace tales::net {
namespace {

// The file a request path names, or empty when it names none inside the root.
std::optional<std::filesystem::path> Resolve(const std::filesystem::path& root,
                                             const std::string& requestPath) {
  std::string_view relative = requestPath;
  if (!relative.starts_with('/')) return std::nullopt;
  relative.remove_prefix(1);
  std::filesystem::path file = root;
  if (!relative.empty()) {
    // This has to come before the join: /= drops the root when its right side is an absolute path.
    if (!IsSafeEntryName(relative)) return std::nullopt;
    file /= std::filesystem::path(relative);
  }
  std::error_code error;
  // The path "/" leaves `relative` empty and so names the root itself, which like any other folder
  // is answered by its index.html.
  if (std::filesystem::is_directory(file, error)) file /= "index.html";
  // A symbolic link may point anywhere; what it resolves to must still be inside the root.
  auto real = std::filesystem::canonical(file, error);
  // canonical fails for a path that does not exist, so a missing file ends here too.
  if (error || !std::filesystem::is_regular_file(real, error)) return std::nullopt;
  // Compares whole components, not characters: with the root /srv/www, the file /srv/www2/a
  // differs at "www2" though its text starts the same. The root must be canonical as well, which
  // Start sees to.
  auto [rootEnd, realAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  if (rootEnd != root.end()) return std::nullopt;
  return real;
}

Response Respond(const std::filesystem::path& root, const RequestHead& request) {
  if (request.method != "GET" && request.method != "HEAD")
    return PlainText(405, "method not allowed\n", "Allow: GET, HEAD\r\n");
  auto file = Resolve(root, request.path);
  UniqueFd opened(file ? open(file->c_str(), O_RDONLY | O_CLOEXEC) : -1);
  struct stat info {};
  // The name is looked up anew by open, so the type is checked again on the descriptor. Size,
  // validators and body then all come from this one open file, even if another takes over its name
  // meanwhile.
  if (!opened || fstat(opened.get(), &info) != 0 || !S_ISREG(info.st_mode))
    return PlainText(404, "not found\n");
  auto size = static_cast<std::uint64_t>(info.st_size);
  const Validators validators = ValidatorsOf(info);
  Response response;
  // These two fields go out with a 200, 206, 304 or 416; the 412 below is built afresh and goes
  // without them.
  response.fields = "ETag: " + validators.etag +
                    "\r\nLast-Modified: " + FormatHttpDate(validators.lastModified) + "\r\n";
  switch (EvaluatePreconditions(request, validators)) {
    case Precondition::kFailed:
      return PlainText(412, "precondition failed\n");
    case Precondition::kNotModified:
      response.status = 304;
      return response;
    case Precondition::kProceed:
      break;
  }
  response.fields += "Accept-Ranges: bytes\r\n";
  // Ranges are defined for GET alone; an If-Range that names another version of the file asks
  // for the whole of it instead.
  auto range = request.method == "GET" && request.range &&
                       (!request.ifRange || IfRangeHolds(*request.ifRange, validators))
                   ? ParseByteRange(*request.range, size)
                   : ByteRange{};
  switch (range.kind) {
    case ByteRange::Kind::kUnsatisfiable:
      response.status = 416;
      response.fields += "Content-Range: bytes */" + std::to_string(size) + "\r\n";
      return response;
    case ByteRange::Kind::kSlice:
      response.status = 206;
      // The last position is inclusive: first 100 and length 50 of 5120 bytes give "bytes
      // 100-149/5120". A slice must hold at least one byte, or the subtraction would name an end
      // before its start.
      response.fields += "Content-Range: bytes " + std::to_string(range.first) + "-" +
                         std::to_string(range.first + range.length - 1) + "/" +
                         std::to_string(size) + "\r\n";
      response.first = range.first;
      response.length = range.length;
      break;
    case ByteRange::Kind::kWhole:
      response.length = size;
      break;
  }
  // The path is the resolved one, so behind a symbolic link the extension of the link's target
  // decides.
  response.fields += "Content-Type: " + ContentTypeFor(*file) + "\r\n";
  // A HEAD gets the file as well, because ResponseHead counts `length` only when a file is set.
  response.file = std::move(opened);
  return response;
}

// A listening socket on host and port, or none when no address of the host can be bound.
UniqueFd Listen(const std::string& host, int port) {
  addrinfo hints{};
  // Accepts IPv4 and IPv6; the first address that can be bound wins, so a host with several is
  // served on one of them.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return {};
  // Frees the list on every way out, the return inside the loop included.
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, &freeaddrinfo);
  for (auto* address = found; address != nullptr; address = address->ai_next) {
    UniqueFd listener(socket(address->ai_family,
                             address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                             address->ai_protocol));
    // SO_REUSEADDR lets a restarted server bind past connections of the last one still in
    // TIME_WAIT; SO_REUSEPORT is left off, as it would let a second server share the port.
    int on = 1;
    if (listener && setsockopt(listener.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) == 0 &&
        bind(listener.get(), address->ai_addr, address->ai_addrlen) == 0 &&
        listen(listener.get(), SOMAXCONN) == 0)
      return listener;
  }
  return {};
}

// Asks the socket itself, since binding to port 0 lets the system choose a free one. Gives 0 on
// failure.
int BoundPort(int listener) {
  sockaddr_storage address{};
  socklen_t length = sizeof(address);
  if (getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  if (address.ss_family == AF_INET6)
    return ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
  return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
}

}  // namespace

std::string ContentTypeFor(const std::filesystem::path& file) {
  // The count must match the entries: a spare slot would hold an empty extension, which a file
  // without one would match, giving it an empty type.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".htm", "text/html; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
      {".css", "text/css"},
      {".js", "text/javascript"},
      {".json", "application/json"},
      {".xml", "application/xml"},
      {".zip", "application/zip"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".svg", "image/svg+xml"},
      {".webp", "image/webp"},
      {".ogg", "audio/ogg"},
      {".mp3", "audio/mpeg"},
      {".wav", "audio/wav"},
      {".mp4", "video/mp4"},
      {".webm", "video/webm"},
      {".ttf", "font/ttf"},
  }};
  auto extension = file.extension().string();
  // Makes "A.PNG" match ".png". The parameter is unsigned because std::tolower is undefined for
  // negative values.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [known, type] : kTypes)
    if (extension == known) return std::string(type);
  return "application/octet-stream";
}

StaticServer::StaticServer(std::filesystem::path root) : root_(std::move(root)) {}

StaticServer::~StaticServer() {
  // Destroying a thread that is still joinable would end the whole program.
  Stop();
}

Result<void> StaticServer::Start(const std::string& host, int port) {
  if (thread_.joinable()) return Failure{"already serving on port " + std::to_string(port_)};
  std::error_code code;
  // Settled once, so a later change of the working directory does not move a relative root.
  auto root = std::filesystem::canonical(root_, code);
  if (code || !std::filesystem::is_directory(root)) return Failure{"no folder " + root_.string()};
  auto listener = Listen(host, port);
  UniqueFd stop(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!listener || !stop) return Failure{"cannot listen on " + host + ":" + std::to_string(port)};
  port_ = BoundPort(listener.get());
  // The thread gets only this descriptor's number, so stop_ must stay open until the thread is
  // joined. The root and the listener move into the thread's function, which owns them from then
  // on.
  stop_ = std::move(stop);
  thread_ =
      std::thread([root = std::move(root), listener = std::move(listener), stop = stop_.get()] {
        // sendfile raises SIGPIPE on a connection the client has closed; blocked in this thread,
        // it comes back as the error EPIPE instead, and ends only that connection.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        ServeConnections(listener.get(), stop,
                         [&root](const RequestHead& request) { return Respond(root, request); });
      });
  return {};
}

void StaticServer::Stop() {
  // Makes a Stop before any Start, or a second one, do nothing, which the destructor relies on.
  if (!thread_.joinable()) return;
  eventfd_write(stop_.get(), 1);
  // Closing the eventfd before this would leave the thread with a number the system may hand to
  // another file.
  thread_.join();
  stop_.reset();
  port_ = 0;
}

}  // namespace tales::net
