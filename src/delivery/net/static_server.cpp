#include "delivery/net/static_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <fstream>
#include <optional>
#include <string_view>
#include <utility>

#include "delivery/net/zip_archive.h"

namespace tales::net {
namespace {

constexpr std::size_t kChunkSize = 64 * 1024;

// The file a request path names, or empty when it names none inside the root.
std::optional<std::filesystem::path> Resolve(const std::filesystem::path& root,
                                             const std::string& requestPath) {
  std::string_view relative = requestPath;
  if (!relative.starts_with('/')) return std::nullopt;
  relative.remove_prefix(1);
  std::filesystem::path file = root;
  if (!relative.empty()) {
    if (!IsSafeEntryName(relative)) return std::nullopt;
    file /= std::filesystem::path(relative);
  }
  std::error_code error;
  if (std::filesystem::is_directory(file, error)) file /= "index.html";
  // A symbolic link may point anywhere; what it resolves to must still be inside the root.
  auto real = std::filesystem::canonical(file, error);
  if (error || !std::filesystem::is_regular_file(real, error)) return std::nullopt;
  auto [rootEnd, realAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  if (rootEnd != root.end()) return std::nullopt;
  return real;
}

struct ByteRange {
  std::uint64_t first = 0;
  std::uint64_t length = 0;
};

// One "bytes=" range of a file of `size` bytes. Empty optional: no usable Range header, so the
// whole file is sent (also for lists of ranges, which a server may answer in full). A range
// outside the file comes back with length 0.
std::optional<ByteRange> ParseRange(std::string_view header, std::uint64_t size) {
  if (!header.starts_with("bytes=")) return std::nullopt;
  header.remove_prefix(6);
  auto dash = header.find('-');
  if (dash == std::string_view::npos || header.find(',') != std::string_view::npos)
    return std::nullopt;
  auto number = [](std::string_view text) -> std::optional<std::uint64_t> {
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
      return std::nullopt;
    return value;
  };
  auto firstText = header.substr(0, dash);
  auto lastText = header.substr(dash + 1);
  if (firstText.empty()) {
    auto suffix = number(lastText);
    if (!suffix) return std::nullopt;
    auto length = std::min(*suffix, size);
    return ByteRange{size - length, length};
  }
  auto first = number(firstText);
  auto last = lastText.empty() ? std::optional<std::uint64_t>(size - 1) : number(lastText);
  if (!first || !last || *last < *first) return std::nullopt;
  if (*first >= size) return ByteRange{*first, 0};
  return ByteRange{*first, std::min(*last, size - 1) - *first + 1};
}

void Serve(const std::filesystem::path& root, const httplib::Request& request,
           httplib::Response& response) {
  // The library's own range handling is replaced by the one below; the request object the
  // handler sees is the library's own, not a constant.
  const_cast<httplib::Request&>(request).ranges.clear();
  auto file = Resolve(root, request.path);
  std::error_code error;
  std::uint64_t size = file ? std::filesystem::file_size(*file, error) : 0;
  if (!file || error) {
    response.status = 404;
    response.set_content("not found\n", "text/plain");
    return;
  }
  response.set_header("Accept-Ranges", "bytes");
  ByteRange range{0, size};
  if (request.has_header("Range")) {
    if (auto asked = ParseRange(request.get_header_value("Range"), size)) {
      if (asked->length == 0) {
        response.status = 416;
        response.set_header("Content-Range", "bytes */" + std::to_string(size));
        return;
      }
      range = *asked;
      response.status = 206;
      response.set_header("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                               std::to_string(range.first + range.length - 1) +
                                               "/" + std::to_string(size));
    }
  }
  if (range.length == 0) {
    // The library sends no length for an empty provider; an empty body states it.
    response.set_content("", ContentTypeFor(*file));
    return;
  }
  auto stream = std::make_shared<std::ifstream>(*file, std::ios::binary);
  response.set_content_provider(
      static_cast<std::size_t>(range.length), ContentTypeFor(*file),
      [stream, start = range.first](std::size_t offset, std::size_t length,
                                    httplib::DataSink& sink) {
        std::array<char, kChunkSize> buffer;
        stream->clear();
        stream->seekg(static_cast<std::streamoff>(start + offset));
        auto want = std::min(length, buffer.size());
        stream->read(buffer.data(), static_cast<std::streamsize>(want));
        auto got = static_cast<std::size_t>(stream->gcount());
        // A file that shrank while being sent ends the connection instead of padding it.
        return got > 0 && sink.write(buffer.data(), got);
      });
}

}  // namespace

std::string ContentTypeFor(const std::filesystem::path& file) {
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
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [known, type] : kTypes)
    if (extension == known) return std::string(type);
  return "application/octet-stream";
}

StaticServer::StaticServer(std::filesystem::path root) : root_(std::move(root)) {}

StaticServer::~StaticServer() {
  Stop();
}

Result<void> StaticServer::Start(const std::string& host, int port) {
  if (server_) return Failure{"already serving on port " + std::to_string(port_)};
  std::error_code code;
  auto root = std::filesystem::canonical(root_, code);
  if (code || !std::filesystem::is_directory(root)) return Failure{"no folder " + root_.string()};
  auto server = std::make_unique<httplib::Server>();
  server->Get(".*", [root](const httplib::Request& request, httplib::Response& response) {
    Serve(root, request, response);
  });
  server->set_keep_alive_timeout(1);
  // The library's default adds SO_REUSEPORT, which would let a second server share the port.
  server->set_socket_options([](socket_t socket) {
    int on = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  });
  int bound =
      port == 0 ? server->bind_to_any_port(host) : (server->bind_to_port(host, port) ? port : -1);
  if (bound <= 0) return Failure{"cannot listen on " + host + ":" + std::to_string(port)};
  server_ = std::move(server);
  port_ = bound;
  auto finished = std::make_shared<std::atomic<bool>>(false);
  thread_ = std::thread([server = server_.get(), finished] {
    server->listen_after_bind();
    *finished = true;
  });
  // stop() only reaches a server whose accept loop has begun.
  while (!server_->is_running() && !*finished)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return {};
}

void StaticServer::Stop() {
  if (!server_) return;
  server_->stop();
  thread_.join();
  server_.reset();
  port_ = 0;
}

}  // namespace tales::net
