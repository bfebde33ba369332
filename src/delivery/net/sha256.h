#pragma once
// SHA-256 digests as 64 lowercase hexadecimal digits.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "base/errors.h"

namespace tales::net {

// Incremental digest for data that arrives in pieces.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Update(std::string_view bytes);
  // The digest of everything added so far; the hasher starts over afterwards.
  std::string FinishHex();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

std::string Sha256Hex(std::string_view bytes);
// Whether TEXT is written as a digest: 64 lowercase hexadecimal digits.
bool IsSha256Hex(std::string_view text);
// Reads the stream to its end; fails when reading stops before the end.
Result<std::string> Sha256Hex(std::istream& in);
// Fails when the file cannot be read.
Result<std::string> Sha256OfFile(const std::filesystem::path& file);

}  // namespace tales::net
