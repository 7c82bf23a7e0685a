// SHA-256 against the test vectors published with the standard (FIPS 180-4's
// examples and the NIST long message), whole and added a piece at a time.
#include <gtest/gtest.h>

#include <string>

#include "support/sha256.h"

namespace {

std::string digest_of(const std::string &message, size_t piece) {
  Sha256 digest;
  sha256_begin(&digest);
  for (size_t at = 0; at < message.size(); at += piece)
    sha256_add(&digest, message.data() + at, std::min(piece, message.size() - at));
  return sha256_end(&digest);
}

TEST(Sha256, PublishedVectorsWholeAndInPieces) {
  struct Case {
    std::string message;
    const char *digest;
  } cases[] = {
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      // 448 bits: the padding needs a block of its own.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlm"
       "nopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message.substr(0, 20));
    for (size_t piece : {size_t{1000000}, size_t{1}, size_t{63}, size_t{64}, size_t{65}})
      EXPECT_EQ(digest_of(c.message, piece), c.digest) << "pieces of " << piece;
  }
}

}  // namespace
