#pragma once
// Where content comes from: the address of a folder of static files served over HTTP(S), and
// how downloads from it are made.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "delivery/net/downloader.h"

namespace tales::net {

struct ContentServer {
  // The folder's address, "http://127.0.0.1:8080/" or "https://cdn.example.org/tales/"; a
  // missing final '/' is added, so relative links resolve inside the folder.
  std::string url;
  // Certificates (PEM) trusted for https besides the system's.
  std::filesystem::path caCertificates;
  std::chrono::milliseconds connectTimeout{10'000};
  std::chrono::milliseconds readTimeout{30'000};
};

// A download of `link` into `destination`: an http(s) address of its own, or a path relative to
// the server's folder. Empty when neither gives a usable address.
std::optional<DownloadRequest> RequestFor(const ContentServer& server, std::string_view link,
                                          std::filesystem::path destination);

}  // namespace tales::net
