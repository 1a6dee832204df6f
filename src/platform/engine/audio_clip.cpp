/*
 * Builds clip records and guards their format. FromJson parses the text, reads the fields with
 * their fallbacks and hands them to the constructor, where CheckFormat applies the range rules.
 * Clips made directly in code pass the same check, so the limits live in one place. Bad input to
 * FromJson is reported as core::FormatError, while direct construction throws
 * std::invalid_argument.
 */
#include "platform/engine/audio_clip.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/errors.h"
#include "core/json_parse.h"

namespace engine {
namespace {

constexpr int kMaxChannels = 8;
constexpr int kMaxFrequency = 384000;

void CheckFormat(float length, int channels, int frequency) {
  if (!std::isfinite(length) || length < 0) {
    throw std::invalid_argument("audio clip length must be a finite number of seconds >= 0");
  }
  if (channels < 1 || channels > kMaxChannels) {
    throw std::invalid_argument("audio clip channels must be 1 to " + std::to_string(kMaxChannels));
  }
  if (frequency < 1 || frequency > kMaxFrequency) {
    throw std::invalid_argument("audio clip frequency must be 1 to " + std::to_string(kMaxFrequency) + " Hz");
  }
}

int ReadInt(const nlohmann::json& record, const char* key, int fallback) {
  auto it = record.find(key);
  // Only an absent key takes the fallback; a key that is present with null or 2.0 fails the
  // integer test below.
  if (it == record.end()) return fallback;
  if (!it->is_number_integer()) throw core::FormatError(std::string("audio clip \"") + key + "\" must be an integer");
  const auto value = it->get<std::int64_t>();
  if (value < INT32_MIN || value > INT32_MAX) throw core::FormatError(std::string("audio clip \"") + key + "\" is out of range");
  return static_cast<int>(value);
}

}  // namespace

AudioClip::AudioClip(std::string name, float length, int channels, int frequency)
    : Asset(kTypeName, std::move(name)), length_(length), channels_(channels), frequency_(frequency) {
  // Throwing here abandons the construction, so no clip with a bad format can exist.
  CheckFormat(length, channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromJson(std::string_view text, std::string_view defaultName) {
  const nlohmann::json record = core::ParseJson<nlohmann::json>(text, "audio clip record");
  if (!record.is_object()) throw core::FormatError("audio clip record must be a JSON object");

  std::string name(defaultName);
  if (auto it = record.find("name"); it != record.end()) {
    if (!it->is_string()) throw core::FormatError("audio clip \"name\" must be a string");
    name = it->get<std::string>();
  }
  auto length = record.find("length");
  if (length == record.end() || !length->is_number()) {
    throw core::FormatError("audio clip needs a numeric \"length\" in seconds");
  }
  // Checked as a double first: converting an out-of-range double to float is undefined.
  const double seconds = length->get<double>();
  // The upper bound matters for a value such as 1e39, which is finite as a double but above the
  // largest float, about 3.4e38.
  if (!std::isfinite(seconds) || seconds < 0 || seconds > std::numeric_limits<float>::max()) {
    throw core::FormatError("audio clip \"length\" must be a finite number of seconds >= 0");
  }
  const int channels = ReadInt(record, "channels", 2);
  const int frequency = ReadInt(record, "frequency", 44100);
  // The constructor reports a bad format as std::invalid_argument. With "channels": 9 that becomes
  // a FormatError here, the type this function promises its callers.
  try {
    return std::make_shared<AudioClip>(std::move(name), static_cast<float>(seconds), channels, frequency);
  } catch (const std::invalid_argument& e) {
    throw core::FormatError(e.what());
  }
}

}  // namespace engine
