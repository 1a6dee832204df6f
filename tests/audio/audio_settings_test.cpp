/*
 * Checks that AudioSettings::Parse reads the bgm and sound switches out of a Lua chunk and throws
 * for the unusable chunks listed here, and that Read reports a missing file as core::IoError. The
 * two table tests pass each row to Parse: the first compares the returned switches, the second
 * looks for a fragment of the exception's text and bounds the time taken.
 */
#include "audio/stored_switches/audio_settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/errors.h"

namespace Halvern {
namespace {

TEST(AudioSettingsTest, ReadsTheTwoSwitches) {
  const struct {
    const char* chunk;
    bool bgm;
    bool sound;
  } cases[] = {
      {"return {audio = {bgm = false, sound = true}}", false, true},
      {"return {audio = {bgm = true, sound = false}}", true, false},
      // What the scripts store beside the switches is left alone.
      {"local t = {audio = {sound = false, bgm = false}, lang = 'en', levels = {1, 2, 3}}\nreturn t, 42", false, false},
  };
  for (const auto& c : cases) {
    const AudioSettings settings = AudioSettings::Parse(c.chunk);
    EXPECT_EQ(settings.bgm, c.bgm) << c.chunk;
    EXPECT_EQ(settings.sound, c.sound) << c.chunk;
  }
}

TEST(AudioSettingsTest, AnythingElseIsUnreadable) {
  const struct {
    // A std::string because the binary-chunk row ends in a zero byte: a C string would lose it and
    // pass on 5 of the 6 bytes.
    std::string chunk;
    const char* reason;  // fragment of the error
  } cases[] = {
      {"os.exit(1) return {audio = {bgm = true, sound = true}}", "os"},
      {"local os = require('os') return {audio = {bgm = true, sound = true}}", "require"},
      {"print('hello') return {}", "print"},
      {"return {audio = {bgm = ('x'):rep(3) == 'xxx', sound = true}}", "string value"},
      {"setmetatable({}, {}) return {}", "setmetatable"},
      {"while true do end", "instruction budget exceeded"},
      {"local s = 'x' for i = 1, 40 do s = s .. s end return {}", "not enough memory"},
      {std::string("\x1bLua\x54\x00", 6), "binary chunk"},
      {"return {audio = {bgm = true,", "not a valid chunk"},
      {"return 5", "does not return a table"},
      {"return", "does not return a table"},
      {"return {audio = true}", "\"audio\" is not a table"},
      {"return {audio = {bgm = true}}", "\"audio.sound\" is missing"},
      {"return {audio = {bgm = 1, sound = true}}", "\"audio.bgm\" is not a boolean"},
      {std::string(AudioSettings::kMaxFileSize + 1, ' '), "larger than"},
  };
  for (const auto& c : cases) {
    // Cut to 60 characters so that the oversized row of spaces does not flood a failure message.
    SCOPED_TRACE(c.chunk.substr(0, 60));
    const auto start = std::chrono::steady_clock::now();
    try {
      AudioSettings::Parse(c.chunk);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
    // Taken after Parse has ended, so this catches a slow refusal but cannot interrupt a chunk
    // that never stops.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  }
}

TEST(AudioSettingsTest, MissingFileIsAnIoError) {
  EXPECT_THROW(AudioSettings::Read("/nonexistent/LocalData/appData.bin"), core::IoError);
}

}  // namespace
}  // namespace Halvern
