#include "network/dh64.h"

#include <random>
#include <stdexcept>

#include <openssl/rand.h>

namespace Halvern {

void DH64::KeyPair(std::uint64_t seed, std::uint64_t& privKey, std::uint64_t& pubKey) {
  std::mt19937 generator(static_cast<std::uint32_t>(seed));
  // The generator gives 32 bits; the top bit is dropped to keep each half non-negative 31-bit.
  const std::uint64_t r1 = generator() >> 1;
  const std::uint64_t r2 = generator() >> 1;
  privKey = (r1 << 32) + r2;
  pubKey = PublicKey(privKey);
}

std::uint64_t DH64::RandomPrivateKey() {
  // Rejection sampling keeps the draw uniform over [2, p - 2].
  for (;;) {
    std::uint64_t key = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&key), sizeof key) != 1) {
      throw std::runtime_error("DH64: the system's random source failed");
    }
    if (key >= 2 && key <= p - 2) return key;
  }
}

std::uint64_t DH64::powmodp(std::uint64_t a, std::uint64_t b) {
  if (a == 0 || b == 0) throw std::range_error("must great than zero");
  // Below 2p, so one subtraction reduces it.
  if (a >= p) a -= p;
  return pow_mod_p(a, b);
}

std::uint64_t DH64::pow_mod_p(std::uint64_t a, std::uint64_t b) {
  std::uint64_t result = 1;
  for (int bit = 63; bit >= 0; --bit) {
    result = mul_mod_p(result, result);
    if ((b >> bit) & 1) result = mul_mod_p(result, a);
  }
  return result;
}

std::uint64_t DH64::mul_mod_p(std::uint64_t a, std::uint64_t b) {
  return static_cast<std::uint64_t>(static_cast<unsigned __int128>(a) * b % p);
}

}  // namespace Halvern
