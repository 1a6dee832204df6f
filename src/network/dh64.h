// Diffie-Hellman key agreement over the prime field of p = 2^64 - 59 with generator 5: how the
// stream protocol and its server agree the 64-bit secret of a session.
#pragma once

#include <cstdint>

namespace Halvern {

class DH64 {
 public:
  DH64() = delete;

  static constexpr std::uint64_t p = 0xFFFFFFFFFFFFFFC5ull;
  static constexpr std::uint64_t g = 5;

  // privKey from two 31-bit numbers of a generator seeded with the low 32 bits of seed,
  // pubKey = g^privKey mod p. Throws like powmodp for the (improbable) private key 0.
  static void KeyPair(std::uint64_t seed, std::uint64_t& privKey, std::uint64_t& pubKey);
  // A private key in [2, p - 2] from the system's cryptographic random source.
  static std::uint64_t RandomPrivateKey();
  static std::uint64_t PublicKey(std::uint64_t privKey) { return powmodp(g, privKey); }
  static std::uint64_t Secret(std::uint64_t privKey, std::uint64_t pubKey) { return powmodp(pubKey, privKey); }
  // A peer's public key is accepted only in [2, p - 2]: 0, 1 and p - 1 would make the secret
  // one of a few values anybody can guess, and larger numbers are not in the field.
  static bool ValidPublicKey(std::uint64_t key) { return key >= 2 && key <= p - 2; }

  // a^b mod p; a may be p or above (it is reduced first). Throws std::range_error with
  // "must great than zero" when a or b is 0.
  static std::uint64_t powmodp(std::uint64_t a, std::uint64_t b);
  // a^b mod p by repeated squaring, for a below p; 1 for b = 0.
  static std::uint64_t pow_mod_p(std::uint64_t a, std::uint64_t b);
  // a * b mod p for any operands, without overflow.
  static std::uint64_t mul_mod_p(std::uint64_t a, std::uint64_t b);
};

}  // namespace Halvern
