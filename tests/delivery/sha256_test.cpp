/*
 * Checks SHA-256 through its four ways in: a string, a stream, a hasher fed in pieces and a file.
 * The known digests must come out the same from the first three.
 */
#include "delivery/net/sha256.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/temp_dir.h"

namespace tales::net {

TEST(Sha256, KnownDigests) {
  struct Case {
    std::string input;
    const char* digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {std::string(1'000'000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input.size());
    EXPECT_EQ(Sha256Hex(c.input), c.digest);
    std::istringstream stream(c.input);
    const Result<std::string> digest = Sha256Hex(stream);
    ASSERT_TRUE(digest);
    EXPECT_EQ(*digest, c.digest);
    Sha256 pieces;
    // 4099 is 64 * 64 + 3, so the cuts drift across the 64-byte blocks of SHA-256. A million bytes
    // make 243 full pieces and one of 3943; the empty input makes no Update call at all.
    for (std::size_t at = 0; at < c.input.size(); at += 4099)
      pieces.Update(std::string_view(c.input).substr(at, 4099));
    EXPECT_EQ(pieces.FinishHex(), c.digest);
  }
}

TEST(Sha256, HasherStartsOverAfterFinishing) {
  Sha256 hasher;
  hasher.Update("first");
  hasher.FinishHex();
  hasher.Update("abc");
  EXPECT_EQ(hasher.FinishHex(), Sha256Hex("abc"));
}

TEST(Sha256, FilesAndUnreadablePaths) {
  testing::TempDir dir;
  // The length 7 keeps the zero byte and what follows; without it the string would end at "abc".
  testing::WriteFile(dir / "data.bin", std::string("abc\0def", 7));
  const Result<std::string> digest = Sha256OfFile(dir / "data.bin");
  ASSERT_TRUE(digest);
  EXPECT_EQ(*digest, Sha256Hex(std::string("abc\0def", 7)));
  EXPECT_FALSE(Sha256OfFile(dir / "missing"));
  EXPECT_FALSE(Sha256OfFile(dir.path()));
}

}  // namespace tales::net
