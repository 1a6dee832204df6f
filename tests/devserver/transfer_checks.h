// The transfer tests' set-up and final check: a dev server that echoes and cuts the connection
// `cuts` times, and what it must report after one client sent `total` bytes through it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "devserver/dev_server_options.h"
#include "devserver/server_report.h"

namespace streamtest {

// Echo server options with `cuts` cuts, all within the first 90% of the traffic (both directions).
inline devserver::DevServerOptions CuttingEchoOptions(std::uint64_t total, std::uint32_t cuts, std::uint32_t seed) {
  devserver::DevServerOptions options;
  options.maxSeconds = 120;
  options.cuts = cuts;
  options.cutSpan = 2 * total * 9 / 10;
  options.seed = seed;
  return options;
}

// One session that took and gave back every byte (digests crossed: what the client sent the
// server received), resumed after every cut.
inline void ExpectOneResumedEchoSession(const devserver::ServerReport& report, std::uint64_t total,
                                        const std::string& sentSha1, const std::string& receivedSha1,
                                        std::uint32_t cuts) {
  ASSERT_EQ(report.sessions.size(), 1u);
  const auto& session = report.sessions[0];
  EXPECT_EQ(session.received, static_cast<std::int64_t>(total));
  EXPECT_EQ(session.sent, static_cast<std::int64_t>(total));
  EXPECT_EQ(session.receivedSha1, sentSha1);
  EXPECT_EQ(session.sentSha1, receivedSha1);
  EXPECT_EQ(report.cuts, cuts);
  EXPECT_EQ(report.resumed, cuts);
  EXPECT_EQ(report.failedHandshakes, 0u);
}

}  // namespace streamtest
