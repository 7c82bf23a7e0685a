// SHA-256, the message digest of FIPS 180-4: the fingerprint of a file's
// content by which a card file the reader has allowed is known again.  A
// digest is made in three steps, so that a file is read a piece at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// A digest being made.
struct Sha256 {
  uint32_t state[8];  // the hash value so far
  uint64_t length;    // bytes added so far
  uint8_t block[64];  // bytes waiting for a whole block
  size_t waiting;     // how many
};

// Bytes of a digest, and characters of its hexadecimal form.
inline constexpr size_t kSha256Bytes = 32;
inline constexpr size_t kSha256Hex = 2 * kSha256Bytes;

// Starts a digest.
void sha256_begin(Sha256 *digest);
// Adds n bytes to it.
void sha256_add(Sha256 *digest, const void *bytes, size_t n);
// Ends it: the 64 lowercase hexadecimal digits of the digest.
std::string sha256_end(Sha256 *digest);
