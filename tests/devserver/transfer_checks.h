// What the dev server must report after one client sent `total` bytes through its echo handler
// while the server cut the connection `cuts` times: one session that took and gave back every
// byte (digests crossed: what the client sent the server received), resumed after every cut.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "devserver/server_report.h"

namespace streamtest {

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
