// AudioClip: a sound or music track as the headless engine knows it: a data record with the
// clip's name, length and format. Nothing is decoded or rendered; players (audio_source.h) use
// the length to keep an honest play state.
//
// In the asset folder a clip is a JSON record:
//   {"name": "battle_theme", "length": 92.5, "channels": 2, "frequency": 44100}
// "name" defaults to the last segment of the asset key; "length" (seconds, finite, >= 0) is
// required; "channels" (1 to 8) and "frequency" (1 to 384000 Hz) default to 2 and 44100.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/asset.h"

namespace engine {

class AudioClip final : public Asset {
 public:
  static constexpr const char* kTypeName = "AudioClip";

  // Throws std::invalid_argument for a negative or non-finite length or a bad format.
  AudioClip(std::string name, float length, int channels = 2, int frequency = 44100);

  // Parses a clip record; throws core::FormatError naming what is wrong.
  static std::shared_ptr<AudioClip> FromJson(std::string_view text, std::string_view defaultName);

  // Seconds.
  float Length() const { return length_; }
  int Channels() const { return channels_; }
  int Frequency() const { return frequency_; }

 private:
  float length_;
  int channels_;
  int frequency_;
};

}  // namespace engine
