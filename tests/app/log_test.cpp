/*
 * Tests the log from the call to its outputs: the time stamp, the global threshold, the level of
 * each sink, the order of sinks, the console type and the building of the text. Console output is
 * captured and sinks are recorded, then compared without their time stamps through TextOf.
 * Threshold and sinks are global to the process, so tests change them through scoped helpers or
 * remove what they added.
 */
#include "app/log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <regex>

#include "core/errors.h"
#include "platform/engine/console.h"
#include "recording_logger.h"

namespace {

using Halvern::Log;
using Halvern::LogLevel;
using apptest::ScopedRecorder;
using apptest::ScopedThreshold;
using apptest::TextOf;
using namespace std::chrono;

// Group 1 is the text after the time stamp.
const std::regex kLine(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (.*)$)");

// Holds only while every test that moves the threshold puts it back.
TEST(LogTest, ThresholdStartsAtInfo) { EXPECT_EQ(Log::Threhold.load(), LogLevel::Info); }

TEST(LogTest, TimeStampIsUtcWithMilliseconds) {
  // A zone far from UTC shows a local-time stamp at once.
  const char* saved = std::getenv("TZ");
  // Copied at once, because the pointer from getenv may stop being valid when setenv changes the
  // variable.
  const std::string savedTz = saved ? saved : "";
  setenv("TZ", "Asia/Kolkata", 1);
  tzset();

  // The extra 600 microseconds must be cut off: rounding 999.6 ms up would carry the stamp over to
  // 1 March.
  const auto leapEvening = sys_days{2024y / February / 29} + 23h + 59min + 59s + 999ms + 600us;
  EXPECT_EQ(Log::FormatLine(leapEvening, "hello"), "2024-02-29 23:59:59.999 hello");
  EXPECT_EQ(Log::FormatLine(system_clock::time_point{}, ""), "1970-01-01 00:00:00.000 ");
  // Small fields are padded with zeros, and braces in a finished message are kept as they are.
  EXPECT_EQ(Log::FormatLine(sys_days{2031y / January / 2} + 3h + 4min + 5s + 67ms, "{0} x"),
            "2031-01-02 03:04:05.067 {0} x");

  if (saved) setenv("TZ", savedTz.c_str(), 1); else unsetenv("TZ");
  tzset();
}

TEST(LogTest, DebugIsSilentUntilThresholdIsLowered) {
  engine::ConsoleCapture console;
  ScopedThreshold info(LogLevel::Info);
  Log::Debug("hidden", 1);
  EXPECT_TRUE(console.Lines().empty());

  ScopedThreshold debug(LogLevel::Debug);
  // Floored because the stamp is parsed back in whole seconds only; a start time with a fraction
  // could be later than the parsed stamp.
  const auto before = floor<seconds>(system_clock::now());
  Log::Debug("shown", 2);
  const auto after = system_clock::now();

  const auto lines = console.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].type, engine::ConsoleType::Info);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines[0].text, m, kLine)) << lines[0].text;
  EXPECT_EQ(m[1], "shown 2");

  std::tm tm{};
  ASSERT_NE(strptime(lines[0].text.c_str(), "%Y-%m-%d %H:%M:%S", &tm), nullptr);
  // timegm reads the fields as UTC, as the stamp is written; mktime would shift them by the local
  // zone.
  const auto stamped = system_clock::from_time_t(timegm(&tm));
  EXPECT_GE(stamped, before);
  EXPECT_LE(stamped, after);
}

TEST(LogTest, SinksReceiveLinesAtOrAboveTheirLevelInRegistrationOrder) {
  engine::ConsoleCapture console;
  ScopedThreshold threshold(LogLevel::Info);
  ScopedRecorder errors(LogLevel::Error);
  ScopedRecorder all(LogLevel::Debug);

  std::vector<std::string> order;
  struct OrderLogger : Halvern::Logger {
    std::vector<std::string>* order;
    std::string name;
    void WriteLog(LogLevel, const std::string&) override { order->push_back(name); }
  };
  auto first = std::make_shared<OrderLogger>();
  first->order = &order;
  first->name = "first";
  auto second = std::make_shared<OrderLogger>();
  second->order = &order;
  second->name = "second";
  Log::AddLogger(first);
  Log::AddLogger(second);

  // One line for each level, from lowest to highest; the Info threshold drops the first.
  Log::Debug("d");
  Log::Info("i");
  Log::Notice("n");
  Log::Warn("w");
  Log::Error("e");
  Log::Fatal("f");
  Log::RemoveLogger(first);
  Log::RemoveLogger(second);

  std::vector<std::pair<LogLevel, std::string>> got;
  for (const auto& e : errors->Entries()) got.emplace_back(e.level, TextOf(e.line));
  EXPECT_EQ(got, (std::vector<std::pair<LogLevel, std::string>>{{LogLevel::Error, "e"}, {LogLevel::Fatal, "f"}}));
  // This sink accepts Debug, yet gets five of the six lines, since the global threshold applies
  // before a sink's own level.
  EXPECT_EQ(all->Entries().size(), 5u);
  // Five lines times two sinks, with both sinks served before the next line.
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "first", "second", "first", "second", "first",
                                             "second", "first", "second"}));

  // The console has fewer types than the log has levels: Notice shares Warning with Warn, and
  // Fatal shares Error with Error.
  const std::vector<std::pair<engine::ConsoleType, std::string>> expected{
      {engine::ConsoleType::Info, "i"},    {engine::ConsoleType::Warning, "n"}, {engine::ConsoleType::Warning, "w"},
      {engine::ConsoleType::Error, "e"},   {engine::ConsoleType::Error, "f"}};
  std::vector<std::pair<engine::ConsoleType, std::string>> consoleGot;
  for (const auto& l : console.Lines()) consoleGot.emplace_back(l.type, TextOf(l.text));
  EXPECT_EQ(consoleGot, expected);
}

TEST(LogTest, ConsoleIgnoresLevelsOutsideTheEnumeration) {
  engine::ConsoleCapture console;
  ScopedRecorder all(LogLevel::Debug);
  // The value passes the threshold and reaches the sinks; only the console has no type to show it
  // as.
  Log::Write(static_cast<LogLevel>(9), "odd level");
  EXPECT_TRUE(console.Lines().empty());
  ASSERT_EQ(all->Entries().size(), 1u);
  EXPECT_EQ(TextOf(all->Entries()[0].line), "odd level");
}

TEST(LogTest, ArgumentsAreJoinedBySingleSpacesAndFormatsFillPlaceholders) {
  engine::ConsoleCapture console;
  ScopedRecorder rec;
  // Info joins its arguments and does not format them, so the braces come out unchanged.
  Log::Info("TrackLaunch", "{}");
  // A null argument becomes empty text but keeps its separators, which gives two spaces between a
  // and b.
  Log::Info("a", nullptr, "b");
  Log::Info(1, 2.5, true, std::string("s"));
  Log::Info();
  Log::Infof("{0} of {1}", 1, 2);
  // Placeholders may come in any order, and doubled braces stand for single ones: the result is
  // yx{}.
  Log::Warnf("{1}{0}{{}}", "x", "y");

  std::vector<std::string> texts;
  for (const auto& e : rec->Entries()) texts.push_back(TextOf(e.line));
  EXPECT_EQ(texts, (std::vector<std::string>{"TrackLaunch {}", "a  b", "1 2.5 True s", "", "1 of 2", "yx{}"}));
}

TEST(LogTest, BadFormatThrowsOnlyWhenTheLineWouldBeWritten) {
  engine::ConsoleCapture console;
  ScopedThreshold threshold(LogLevel::Info);
  // There is no argument 5, but a Debug line under an Info threshold is dropped before its format
  // is looked at.
  EXPECT_NO_THROW(Log::Debugf("{5}", 1));
  EXPECT_THROW(Log::Infof("{5}", 1), core::FormatError);
  EXPECT_TRUE(console.Lines().empty());
}

}  // namespace
