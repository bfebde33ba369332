// Request heads and Range fields the static server reads from any client.
#include <cstdlib>

#include "delivery/net/byte_range.h"
#include "delivery/net/http_request.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto text = tales::fuzz::Text(data, size);
  tales::net::ParseRequestHead(text);
  // Sizes of zero, one byte and 2^40 cover the empty file, the smallest one and offsets beyond 32
  // bits.
  for (std::uint64_t fileSize : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{1} << 40}) {
    auto range = tales::net::ParseByteRange(text, fileSize);
    using Kind = tales::net::ByteRange::Kind;
    // Subtracting first, once it is known to be below fileSize, cannot wrap as first + length
    // could. At size 1 only first 0 with length 1 passes.
    if (range.kind == Kind::kSlice &&
        (range.length == 0 || range.first >= fileSize || range.length > fileSize - range.first))
      std::abort();
  }
  return 0;
}
