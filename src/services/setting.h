// The build's channel configuration. The channel is the "channel" build setting (a number from
// 0 to 5; default 5, global Android), read by ApplySettings together with "publisher",
// "update_url_end" and "api_url" (JumpUrl).
#pragma once

#include <string>

#include "core/settings.h"
#include "services/channel_type.h"

namespace Halvern {

class Setting {
 public:
  Setting() = delete;

  static inline ChannelType Channeltype = ChannelType::Gl_Android_KR;
  static inline std::string Publisher = "KR";
  static inline std::string UpdateUrlEnd = "PellaniHW";
  static inline std::string JumpUrl;

  // The channel's enumerator name; writes Channeltype back with its own value.
  static std::string GetChannelType();
  // The engine's name of the running platform.
  static std::string GetPlatFormString();

  // The outside services run only here: channel 4 or 5 (the unsigned test channel - 4 < 2).
  static bool IsGlobal() { return static_cast<unsigned>(static_cast<int>(Channeltype) - 4) < 2u; }
  static bool IsChannel(ChannelType channel) { return Channeltype == channel; }

  // Reads the settings above from the build settings; a "channel" that is not a whole number
  // from 0 to 5 throws core::FormatError (the build is broken) and changes nothing.
  static void ApplySettings(const core::Settings& settings);
};

}  // namespace Halvern
