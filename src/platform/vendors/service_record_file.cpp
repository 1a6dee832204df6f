/*
 * Builds one timestamped JSON line per record and appends it to a file in the persistent folder.
 * The line is built before the lock is taken, so lines from several threads do not mix but may
 * land out of time order.
 */
#include "platform/vendors/service_record_file.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <cstdio>
#include <ctime>

#include "platform/engine/console.h"
#include "platform/engine/paths.h"

namespace engine::vendors {

std::string ServiceRecordFile::Path() { return Paths::PersistentFolder() + "/" + kFileName; }

void ServiceRecordFile::Append(const std::string& service, const nlohmann::ordered_json& record) {
  static std::mutex mutex;
  using namespace std::chrono;
  const auto millis = floor<milliseconds>(system_clock::now());
  // Flooring to whole seconds leaves a remainder of 0 to 999 ms: 12.345 s gives 12 and 345.
  const auto secs = floor<seconds>(millis);
  const std::time_t t = system_clock::to_time_t(secs);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char stamp[96];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>((millis - secs).count()));
  nlohmann::ordered_json line;
  line["time"] = stamp;
  line["service"] = service;
  // Insertion order is kept, so time and service lead the line; a record field with either name
  // would replace that value.
  for (const auto& [key, value] : record.items()) line[key] = value;
  // Invalid UTF-8 from a script is replaced rather than failing the whole line.
  const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  std::lock_guard lock(mutex);
  const std::string path = Path();
  std::error_code ec;
  // The error code keeps this from throwing; a folder that could not be made shows up as the
  // stream failure checked below.
  std::filesystem::create_directories(Paths::PersistentFolder(), ec);
  std::ofstream out(path, std::ios::app | std::ios::binary);
  out << text;
  out.flush();
  if (!out) ConsoleWrite(ConsoleType::Error, "cannot append to the service record file " + path);
}

}  // namespace engine::vendors
