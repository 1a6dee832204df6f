// RC4 throughput of core::RC4 (OpenSSL's RC4 behind our interface) next to OpenSSL's EVP called
// directly, over the same buffer sizes: a network frame, a small package and a large package.
// The difference is the cost of the wrapper.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstdint>
#include <stdexcept>

#include "core/bytes.h"
#include "core/rc4.h"

namespace {

// Both benchmarks key their cipher with these same bytes, so the two sets of timings differ only
// in the path to RC4.
const std::string kKey = "3/a7/f00dfeedfacecafebeefdeadbeef0123456789";

core::Bytes Buffer(std::int64_t size) {
  core::Bytes data(static_cast<std::size_t>(size));
  // The cast keeps the low byte, giving a repeatable pattern: 7, 138, then 13 for n = 2 (269 -
  // 256).
  for (std::size_t n = 0; n < data.size(); ++n) data[n] = static_cast<std::uint8_t>(n * 131 + 7);
  return data;
}

void BM_Rc4Core(benchmark::State& state) {
  core::Bytes data = Buffer(state.range(0));
  core::RC4 rc4(kKey);
  for (auto _ : state) {
    rc4.XORKeyStreamInPlace(data);
    // These two barriers keep the compiler from dropping the writes to a buffer that nothing reads
    // afterwards.
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Rc4OpenSsl(benchmark::State& state) {
  core::Bytes data = Buffer(state.range(0));
  OSSL_LIB_CTX* libctx = OSSL_LIB_CTX_new();
  // OpenSSL 3 keeps RC4 in its legacy provider; loading it into a private library context leaves
  // the default context unchanged.
  OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(libctx, "legacy");
  EVP_CIPHER* cipher = legacy ? EVP_CIPHER_fetch(libctx, "RC4", nullptr) : nullptr;
  if (!cipher) {
    state.SkipWithError("OpenSSL legacy provider with RC4 not available");
    OSSL_LIB_CTX_free(libctx);
    return;
  }
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex2(ctx, cipher, nullptr, nullptr, nullptr);
  // The length must be set after the cipher is chosen and before the key is given, because RC4
  // otherwise assumes 16 key bytes. Hence the two init calls.
  EVP_CIPHER_CTX_set_key_length(ctx, static_cast<int>(kKey.size()));
  EVP_EncryptInit_ex2(ctx, nullptr, reinterpret_cast<const unsigned char*>(kKey.data()), nullptr, nullptr);
  for (auto _ : state) {
    int written = 0;
    // Input and output are the same buffer, and the keystream runs on across iterations, so key
    // setup stays outside the timing.
    EVP_EncryptUpdate(ctx, data.data(), &written, data.data(), static_cast<int>(data.size()));
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
  EVP_CIPHER_CTX_free(ctx);
  EVP_CIPHER_free(cipher);
  OSSL_PROVIDER_unload(legacy);
  OSSL_LIB_CTX_free(libctx);
}

BENCHMARK(BM_Rc4Core)->Arg(16)->Arg(1 << 10)->Arg(64 << 10)->Arg(4 << 20);
BENCHMARK(BM_Rc4OpenSsl)->Arg(16)->Arg(1 << 10)->Arg(64 << 10)->Arg(4 << 20);

}  // namespace
