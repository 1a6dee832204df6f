// XXTEA, the corrected block TEA: 32-bit little-endian words, delta 0x9E3779B9, a 128-bit key
// (a shorter key is padded with zeros, a longer one cut). The byte form appends the plaintext
// length as a last word before encrypting, so decryption restores the exact bytes and rejects
// damaged input (nullopt).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/lua/lua_api.h"

namespace engine::lua {

using XxteaKey = std::array<std::uint32_t, 4>;

XxteaKey XxteaKeyFrom(std::string_view key);
// In place; blocks of fewer than two words are left as they are.
void XxteaEncryptBlock(std::span<std::uint32_t> words, const XxteaKey& key);
void XxteaDecryptBlock(std::span<std::uint32_t> words, const XxteaKey& key);

std::string XxteaEncrypt(std::string_view data, std::string_view key);
std::optional<std::string> XxteaDecrypt(std::string_view data, std::string_view key);

// The "xxtea" Lua module: encrypt(data, key), decrypt(data, key) (nil for damaged data).
int OpenXxtea(lua_State* L);

}  // namespace engine::lua
