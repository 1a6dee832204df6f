/*
 * Encrypts and decrypts byte strings with XXTEA and offers both to Lua. Bytes are packed into
 * 32-bit words, the whole word array is mixed in place as one block, and the words are unpacked
 * again. Decryption undoes the encryption steps in reverse order, so both directions must agree on
 * round count, word layout and key. The Lua functions only convert arguments and results.
 */
#include "platform/lua/modules/xxtea.h"

#include <vector>

namespace engine::lua {

namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9u;

std::uint32_t Mix(std::uint32_t y, std::uint32_t z, std::uint32_t sum, std::size_t p, std::uint32_t e, const XxteaKey& key) {
  // Both p & 3 and e lie in 0..3, so their XOR is a valid index into the four key words.
  return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
}

std::vector<std::uint32_t> ToWords(std::string_view data, std::size_t count) {
  // count must cover all of data, rounded up to whole words. Bytes past the end of data stay zero,
  // which pads short keys and the last data word.
  std::vector<std::uint32_t> words(count, 0);
  for (std::size_t i = 0; i < data.size(); ++i) {
    words[i / 4] |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(data[i])) << (8 * (i % 4));
  }
  return words;
}

std::string ToBytes(std::span<const std::uint32_t> words, std::size_t length) {
  std::string out(length, '\0');
  for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<char>((words[i / 4] >> (8 * (i % 4))) & 0xff);
  return out;
}

}  // namespace

XxteaKey XxteaKeyFrom(std::string_view key) {
  const std::vector<std::uint32_t> words = ToWords(key.substr(0, 16), 4);
  return {words[0], words[1], words[2], words[3]};
}

void XxteaEncryptBlock(std::span<std::uint32_t> v, const XxteaKey& key) {
  const std::size_t n = v.size();
  if (n < 2) return;
  // Short blocks get more rounds: 2 words give 6 + 26 = 32, while 53 or more give 6.
  std::uint32_t rounds = 6 + 52 / static_cast<std::uint32_t>(n);
  std::uint32_t sum = 0;
  std::uint32_t z = v[n - 1];
  do {
    sum += kDelta;
    const std::uint32_t e = (sum >> 2) & 3;
    std::size_t p = 0;
    for (; p < n - 1; ++p) {
      const std::uint32_t y = v[p + 1];
      z = v[p] += Mix(y, z, sum, p, e, key);
    }
    const std::uint32_t y = v[0];
    z = v[n - 1] += Mix(y, z, sum, p, e, key);
  } while (--rounds != 0);
}

void XxteaDecryptBlock(std::span<std::uint32_t> v, const XxteaKey& key) {
  const std::size_t n = v.size();
  if (n < 2) return;
  std::uint32_t rounds = 6 + 52 / static_cast<std::uint32_t>(n);
  // This is the sum encryption ended with, modulo 2^32; stepping it back gives each round the same
  // sum and e.
  std::uint32_t sum = rounds * kDelta;
  std::uint32_t y = v[0];
  do {
    const std::uint32_t e = (sum >> 2) & 3;
    std::size_t p = n - 1;
    // The last word is undone first, while its neighbours still hold the values that encryption
    // mixed into it.
    for (; p > 0; --p) {
      const std::uint32_t z = v[p - 1];
      y = v[p] -= Mix(y, z, sum, p, e, key);
    }
    const std::uint32_t z = v[n - 1];
    y = v[0] -= Mix(y, z, sum, p, e, key);
    sum -= kDelta;
  } while (--rounds != 0);
}

std::string XxteaEncrypt(std::string_view data, std::string_view key) {
  if (data.empty()) return std::string();
  const std::size_t dataWords = (data.size() + 3) / 4;
  // 5 bytes need 2 data words plus the length word, so the output has 12 bytes.
  std::vector<std::uint32_t> words = ToWords(data, dataWords + 1);
  words[dataWords] = static_cast<std::uint32_t>(data.size());
  XxteaEncryptBlock(words, XxteaKeyFrom(key));
  return ToBytes(words, words.size() * 4);
}

std::optional<std::string> XxteaDecrypt(std::string_view data, std::string_view key) {
  if (data.empty()) return std::string();
  if (data.size() % 4 != 0 || data.size() < 8) return std::nullopt;
  std::vector<std::uint32_t> words = ToWords(data, data.size() / 4);
  XxteaDecryptBlock(words, XxteaKeyFrom(key));
  const std::size_t room = (words.size() - 1) * 4;
  const std::size_t length = words.back();
  // The length must end within the last data word: with 2 data words (room 8) only 5 to 8 pass.
  if (length > room || length + 3 < room) return std::nullopt;
  return ToBytes(words, length);
}

namespace {

std::string_view Argument(lua_State* L, int index) {
  std::size_t length = 0;
  const char* text = luaL_checklstring(L, index, &length);
  return std::string_view(text, length);
}

int Encrypt(lua_State* L) {
  const std::string out = XxteaEncrypt(Argument(L, 1), Argument(L, 2));
  lua_pushlstring(L, out.data(), out.size());
  return 1;
}

int Decrypt(lua_State* L) {
  const std::optional<std::string> out = XxteaDecrypt(Argument(L, 1), Argument(L, 2));
  if (out.has_value()) {
    lua_pushlstring(L, out->data(), out->size());
  } else {
    lua_pushnil(L);
  }
  return 1;
}

}  // namespace

int OpenXxtea(lua_State* L) {
  const luaL_Reg functions[] = {{"encrypt", Encrypt}, {"decrypt", Decrypt}, {nullptr, nullptr}};
  luaL_newlib(L, functions);
  return 1;
}

}  // namespace engine::lua
