// The stream handshake's building blocks: proof hashes, key derivation, DH64 arithmetic and the
// resend buffer. Expected values were computed independently (Python's hashlib and big integers).
#include <gtest/gtest.h>

#include <gmpxx.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/hex.h"
#include "network/byte_order.h"
#include "network/dh64.h"
#include "network/ring_buffer.h"
#include "network/tarvit_protocol.h"

namespace {

using Halvern::DH64;
using Halvern::RingBuffer;
using Halvern::TarvitProtocol;

// Pins the hash, HMAC, cipher and public-key results to fixed values, and checks the 64-bit
// modular arithmetic against GMP and the ring buffer against a complete history. The tests share
// no state. The key-exchange tests build on the arithmetic ones: if multiplication or powers are
// wrong, key pairs and secrets fail as well.
std::string Hex(std::span<const std::uint8_t> bytes) { return core::ToHex(bytes); }

TEST(StreamKeysTest, HashOfAbcIsDjbThenJsLittleEndian) {
  EXPECT_EQ(Hex(TarvitProtocol::Hash(core::AsBytes("abc"))), "8b5c880ba1179b1a");
  // h1 = 193485963 = 0x0B885C8B, h2 = 446371745 = 0x1A9B17A1.
  const auto h = TarvitProtocol::Hash(core::AsBytes("abc"));
  // The first four bytes 8b 5c 88 0b, read lowest byte first, give 0x0B885C8B.
  EXPECT_EQ(Halvern::FromLittleEndian<std::uint32_t>(std::span(h).first(4)), 193485963u);
  EXPECT_EQ(Halvern::FromLittleEndian<std::uint32_t>(std::span(h).subspan(4)), 446371745u);
  // Empty input leaves both halves at their starting values, 5381 in the low four bytes and
  // 1315423911 in the high four.
  EXPECT_EQ(Hex(TarvitProtocol::Hash({})), Hex(Halvern::ToLeu64(5381ull | (1315423911ull << 32))));
}

TEST(StreamKeysTest, HmacAndCipherKeyMatchTheReference) {
  const std::array<std::uint8_t, 8> x{1, 2, 3, 4, 5, 6, 7, 8};
  const std::array<std::uint8_t, 8> y{0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18};
  EXPECT_EQ(Hex(TarvitProtocol::HMAC(x, y)), "96a426cb1ef9f754");

  // Little-endian order makes the key bytes ef cd ab 89 67 45 23 01. The span below only borrows
  // them, so `secret` must outlive the call.
  const core::Bytes secret = Halvern::ToLeu64(0x0123456789abcdefull);
  core::RC4 cipher = TarvitProtocol::NewRC4Cipher(std::span<const std::uint8_t, 8>(secret.data(), 8));
  // Key stream = the cipher applied to zeros.
  EXPECT_EQ(Hex(cipher.XORKeyStream(core::Bytes(16, 0))), "47fa1f216f94f4c5a97daa4bc7cb4a92");
}

// GMP's class has no constructor for unsigned long long, and unsigned long is 32 bits on some
// platforms; a decimal string carries all 64 bits everywhere.
mpz_class Mpz(std::uint64_t v) { return mpz_class(std::to_string(v)); }

TEST(DH64Test, ArithmeticAgreesWithBigIntegers) {
  const mpz_class p = Mpz(DH64::p);
  // The fixed values sit at the edges: zero, one, the top of the field, the highest bit alone and
  // the largest 64-bit number, which is not reduced modulo p.
  std::vector<std::uint64_t> values{0, 1, 2, 5, DH64::p - 2, DH64::p - 1, 1ull << 63, ~0ull};
  // A fixed seed gives the same 24 values on each run, so a failure can be repeated.
  std::mt19937_64 random(7);
  for (int i = 0; i < 24; ++i) values.push_back(random());
  for (const std::uint64_t a : values) {
    for (const std::uint64_t b : values) {
      const mpz_class product = Mpz(a) * Mpz(b) % p;
      ASSERT_EQ(Mpz(DH64::mul_mod_p(a, b)), product) << a << " * " << b;
      // Multiplication accepts zero and has been checked by now; powmodp throws on a zero operand,
      // which the next test covers.
      if (a == 0 || b == 0) continue;
      mpz_class power;
      mpz_powm(power.get_mpz_t(), Mpz(a).get_mpz_t(), Mpz(b).get_mpz_t(), p.get_mpz_t());
      ASSERT_EQ(Mpz(DH64::powmodp(a, b)), power) << a << " ^ " << b;
    }
  }
  EXPECT_EQ(DH64::PublicKey(0x0123456789abcdefull), 4926914305408344449ull);
}

TEST(DH64Test, ZeroOperandsFailAndOversizedBasesAreReduced) {
  for (const auto& [a, b] : std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 5}, {5, 0}, {0, 0}}) {
    // The message is compared as well as the type, so the exception is caught by hand. Reaching
    // ADD_FAILURE means nothing was thrown.
    try {
      DH64::powmodp(a, b);
      ADD_FAILURE() << "no error for " << a << ", " << b;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "must great than zero");
    }
  }
  // p itself is not zero, so it passes the operand check and only then reduces to 0.
  EXPECT_EQ(DH64::powmodp(DH64::p, 3), 0u);
  EXPECT_EQ(DH64::powmodp(DH64::p + 2, 1000), DH64::powmodp(2, 1000));
  // pow_mod_p accepts the zero exponent that powmodp refuses.
  EXPECT_EQ(DH64::pow_mod_p(7, 0), 1u);
}

TEST(DH64Test, BothSidesAgreeOnTheSecret) {
  // 0xFFFFFFFF00000001 and 1 share their low 32 bits, so both must lead to the same private key.
  for (const std::uint64_t seed : std::vector<std::uint64_t>{0, 1, 0xFFFFFFFF00000001ull, 637000000000000000ull}) {
    std::uint64_t priv = 0;
    std::uint64_t pub = 0;
    DH64::KeyPair(seed, priv, pub);
    // Two non-negative 31-bit halves, the same for the same low 32 bits of the seed.
    EXPECT_LT(priv >> 32, 1ull << 31);
    EXPECT_LT(priv & 0xFFFFFFFF, 1ull << 31);
    EXPECT_EQ(pub, DH64::PublicKey(priv));
    std::uint64_t again = 0;
    // This call overwrites `pub`, so the secret check below computes the public key from `priv`
    // again.
    DH64::KeyPair(seed & 0xFFFFFFFF, again, pub);
    EXPECT_EQ(again, priv);

    const std::uint64_t other = DH64::RandomPrivateKey();
    // `other` is a private key; the validity test serves here as a range check on it.
    EXPECT_TRUE(DH64::ValidPublicKey(other));
    // Each side raises the other's public key to its own private key, and the exponents commute.
    EXPECT_EQ(DH64::Secret(priv, DH64::PublicKey(other)), DH64::Secret(other, DH64::PublicKey(priv)));
  }
}

TEST(DH64Test, OnlyKeysInsideTheFieldAreValid) {
  // 0, 1 and p - 1 would confine the secret to 0, 1 or p - 1 whatever the private key. Values from
  // p upwards are not reduced field elements.
  for (const std::uint64_t bad : std::vector<std::uint64_t>{0, 1, DH64::p - 1, DH64::p, DH64::p + 1, ~0ull}) {
    EXPECT_FALSE(DH64::ValidPublicKey(bad)) << bad;
  }
  for (const std::uint64_t good : std::vector<std::uint64_t>{2, 5, DH64::p - 2}) EXPECT_TRUE(DH64::ValidPublicKey(good)) << good;
}

// Values wrap to 0 after 255.
core::Bytes Seq(std::uint8_t from, std::size_t count) {
  core::Bytes out(count);
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>(from + i);
  return out;
}

TEST(RingBufferTest, KeepsTheMostRecentBytesOldestFirst) {
  RingBuffer ring(8);
  ring.Write(Seq(1, 5));   // 1 2 3 4 5
  ring.Write(Seq(10, 6));  // wraps: 10..15
  // Eleven bytes were written into eight places, so 1, 2 and 3 are gone. Reads do not consume: the
  // calls below see the same content, and asking for more than is held gives nullopt, not a
  // shorter result.
  EXPECT_EQ(ring.Length(), 8u);
  EXPECT_EQ(ring.Read(7), (core::Bytes{5, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(ring.Read(8), (core::Bytes{4, 5, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(ring.Read(9), std::nullopt);
  EXPECT_EQ(ring.Read(0), core::Bytes{});
}

TEST(RingBufferTest, WritesOfEverySizeAgreeWithAPlainHistory) {
  // Against a model that keeps everything: sizes below, at and above the room left and the capacity.
  RingBuffer ring(8);
  core::Bytes history;
  std::uint8_t next = 0;
  // 3 and 5 fill the buffer exactly, 0 must change nothing, 8 replaces everything, and 20 exceeds
  // the capacity so only its last 8 bytes stay.
  for (const std::size_t size : {3u, 5u, 0u, 8u, 1u, 7u, 20u, 2u, 6u, 8u}) {
    const core::Bytes chunk = Seq(next, size);
    // Numbering continues across chunks. The sizes add up to 60, so no byte value repeats and a
    // misplaced byte shows.
    next = static_cast<std::uint8_t>(next + size);
    ring.Write(chunk);
    history.insert(history.end(), chunk.begin(), chunk.end());
    ASSERT_EQ(ring.Length(), std::min<std::size_t>(history.size(), 8));
    for (std::size_t n = 0; n <= ring.Length(); ++n) {
      ASSERT_EQ(ring.Read(n), core::Bytes(history.end() - static_cast<std::ptrdiff_t>(n), history.end()))
          << "after writing " << size << ", reading " << n;
    }
  }
}

TEST(RingBufferTest, PartialWritesClearAndBadArguments) {
  RingBuffer ring(4);
  const core::Bytes data = Seq(1, 6);
  ring.Write(data, 2, 3);
  EXPECT_EQ(ring.Read(3), (core::Bytes{3, 4, 5}));
  // 5 + 2 ends at 7, beyond the 6 bytes of data. The next call shows that an offset past the end
  // is refused even for a count of 0.
  EXPECT_THROW(ring.Write(data, 5, 2), std::out_of_range);
  EXPECT_THROW(ring.Write(data, 7, 0), std::out_of_range);
  // The refused writes left the content untouched.
  EXPECT_EQ(ring.Read(3), (core::Bytes{3, 4, 5}));
  ring.Clear();
  EXPECT_EQ(ring.Length(), 0u);
  EXPECT_EQ(ring.Read(1), std::nullopt);
  EXPECT_THROW(RingBuffer(0), std::invalid_argument);
}

}  // namespace
