/*
 * Names the current channel and loads the build's channel configuration into Setting's static
 * fields, which the other services read through IsGlobal and IsChannel.
 */
#include "services/setting.h"

#include <charconv>

#include "core/errors.h"
#include "platform/engine/app.h"

namespace Halvern {

std::string Setting::GetChannelType() {
  switch (Channeltype) {
    case ChannelType::NORMAL: return "NORMAL";
    case ChannelType::Android_MB: return "Android_MB";
    case ChannelType::Android_KR: return "Android_KR";
    case ChannelType::Ios_KR: return "Ios_KR";
    case ChannelType::Gl_Ios_KR: return "Gl_Ios_KR";
    case ChannelType::Gl_Android_KR: return "Gl_Android_KR";
  }
  // Reached only for a value that matches no enumerator: 9 gives "9".
  return std::to_string(static_cast<int>(Channeltype));
}

std::string Setting::GetPlatFormString() { return engine::App::PlatformName(); }

void Setting::ApplySettings(const core::Settings& settings) {
  if (const auto channel = settings.Get("channel")) {
    int value = -1;
    const auto [end, ec] = std::from_chars(channel->data(), channel->data() + channel->size(), value);
    // from_chars stops at the first non-digit, so the end is tested too: "5x" reads 5 but is
    // refused, and "6" fails the range.
    if (ec != std::errc() || end != channel->data() + channel->size() || value < 0 || value > 5) {
      throw core::FormatError("the \"channel\" setting must be a whole number from 0 to 5");
    }
    Channeltype = static_cast<ChannelType>(value);
  }
  // The current value is the fallback, so an absent setting keeps it.
  Publisher = settings.GetOr("publisher", Publisher);
  UpdateUrlEnd = settings.GetOr("update_url_end", UpdateUrlEnd);
  JumpUrl = settings.GetOr("api_url", JumpUrl);
}

}  // namespace Halvern
