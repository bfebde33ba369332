// Addresses from settings and redirects: parsed, resolved against a base, or refused.
#include "delivery/net/url.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto text = tales::fuzz::Text(data, size);
  tales::net::ParseUrl(text);
  static const auto base = tales::net::ParseUrl("http://127.0.0.1:8080/books/catalog.json");
  tales::net::ResolveLocation(*base, text);
  return 0;
}
