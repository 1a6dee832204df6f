/*
 * Checks MD5 and SHA-1 against published reference digests, then uses the one-shot functions as
 * the yardstick for the other routes: a hasher fed in pieces and a digest read from a file. Only
 * the file test touches the disk, and it removes its folder at the end.
 */
#include "core/digest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/errors.h"
#include "core/files.h"
#include "core/hex.h"

namespace {

constexpr const char* kFox = "The quick brown fox jumps over the lazy dog";

TEST(DigestTest, MatchesKnownVectors) {
  EXPECT_EQ(core::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(core::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(core::Md5Hex(kFox), "9e107d9d372bb6826bd81d3542a419d6");
  EXPECT_EQ(core::Sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(core::Sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(core::Sha1Hex(kFox), "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12");
  EXPECT_EQ(core::ToHex(core::Sha1(core::AsBytes("abc"))), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(DigestTest, HasherStreamsAndRestartsAfterFinal) {
  for (auto [kind, expected] : {std::pair{core::HashKind::Md5, "9e107d9d372bb6826bd81d3542a419d6"},
                                std::pair{core::HashKind::Sha1, "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"}}) {
    core::Hasher hasher(kind);
    const std::string_view fox(kFox);
    // The 43 characters go in as eight pieces of 5 and one of 3; substr shortens the last.
    for (std::size_t at = 0; at < fox.size(); at += 5) hasher.Update(fox.substr(at, 5));
    EXPECT_EQ(core::ToHex(hasher.Final()), expected);
    // Final must leave the hasher as new: anything left over from the first text would change this
    // digest.
    hasher.Update(std::string_view("abc"));
    EXPECT_EQ(core::ToHex(hasher.Final()),
              kind == core::HashKind::Md5 ? core::Md5Hex("abc") : core::Sha1Hex("abc"));
  }
}

TEST(DigestTest, FileDigestReadsLargeFilesAndNamesMissingOnes) {
  // The process id keeps test programs running at the same time apart. The folder is not created
  // here, so WriteFileAtomic has to do it.
  const auto folder = std::filesystem::temp_directory_path() / ("rm_core_digest_" + std::to_string(::getpid()));
  const auto file = folder / "data.bin";
  // The odd 7 bytes make the last block a partial one for any power-of-two read size above one
  // byte.
  std::string content(200 * 1024 + 7, '\0');
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 31);
  core::WriteFileAtomic(file, content);
  EXPECT_EQ(core::Md5FileHex(file), core::Md5Hex(content));

  const auto missing = folder / "missing.bin";
  try {
    core::Md5FileHex(missing);
    // Does not leave the test, so the folder is still removed below.
    ADD_FAILURE() << "no error";
  } catch (const core::IoError& e) {
    EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
  }
  // On Linux a folder can be opened for reading and fails only when it is read, so both steps need
  // their error check.
  EXPECT_THROW(core::Md5FileHex(folder), core::IoError);
  std::filesystem::remove_all(folder);
}

}  // namespace
