/*
 * Turns a link into a download request: an absolute address stands alone, anything else resolves
 * against the server's folder, and the server's certificates and timeouts are copied in.
 */
#include "delivery/net/content_server.h"

#include "delivery/net/url.h"

namespace tales::net {

std::optional<DownloadRequest> RequestFor(const ContentServer& server, std::string_view link,
                                          std::filesystem::path destination) {
  auto url = ParseUrl(link);
  if (!url) {
    // Resolving "a.bin" against "/tales" would drop "tales"; against "/tales/" it gives
    // "/tales/a.bin".
    std::string folder = server.url;
    if (!folder.ends_with('/')) folder += '/';
    auto base = ParseUrl(folder);
    if (!base) return std::nullopt;
    url = ResolveLocation(*base, link);
    if (!url) return std::nullopt;
  }
  DownloadRequest request;
  request.url = url->ToString();
  request.destination = std::move(destination);
  request.caCertificates = server.caCertificates;
  request.connectTimeout = server.connectTimeout;
  request.readTimeout = server.readTimeout;
  return request;
}

}  // namespace tales::net
