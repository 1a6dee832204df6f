/*
 * Uses a non-empty error as the mark of a failed launch, so later failures neither overwrite it
 * nor quit again.
 */
#include "client/launch_record.h"

#include "app/log.h"
#include "platform/engine/app.h"

namespace client {

void FailLaunch(LaunchRecord& record, const std::string& step, const std::string& why) {
  if (!record.error.empty()) return;
  record.error = step + ": " + why;
  Halvern::Log::Error("Launch failed:", record.error);
  engine::App::Quit();
}

}  // namespace client
