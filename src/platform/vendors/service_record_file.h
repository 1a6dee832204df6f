// The file a user reads to see what the outside services would have been sent: one JSON object
// per line in "<persistent folder>/analytics.jsonl", each with "time" (UTC, ISO 8601), "service"
// and the record's own fields. Appending never rewrites earlier lines; a failed write is reported
// on the console once per failure and loses only that line.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine::vendors {

class ServiceRecordFile {
 public:
  ServiceRecordFile() = delete;

  static constexpr const char* kFileName = "analytics.jsonl";

  // Adds "time" and "service" in front of the record's fields and appends it as one line.
  static void Append(const std::string& service, const nlohmann::ordered_json& record);
  static std::string Path();
};

}  // namespace engine::vendors
