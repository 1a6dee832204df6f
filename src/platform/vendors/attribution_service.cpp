/*
 * Keeps the service's start and tracked events in memory and appends each to the service record
 * file under "attribution".
 */
#include "platform/vendors/attribution_service.h"

#include "platform/vendors/service_record_file.h"

namespace engine::vendors {

AttributionService& AttributionService::Get() {
  static AttributionService service;
  return service;
}

void AttributionService::Init(const std::string& developerKey, std::string callbackObject) {
  inited_ = true;
  callbackObject_ = std::move(callbackObject);
  // Reads callbackObject_ because the parameter was moved from just above.
  ServiceRecordFile::Append("attribution", {{"kind", "init"},
                                            {"callbackObject", callbackObject_},
                                            {"developerKeySet", !developerKey.empty()}});
}

void AttributionService::TrackRichEvent(const std::string& eventName, const std::map<std::string, std::string>& values) {
  events_.emplace_back(eventName, values);
  ServiceRecordFile::Append("attribution", {{"kind", "track"}, {"event", eventName}, {"values", values}});
}

// Overwrites the one instance, so references from Get stay valid but see an uninitialised service
// with no events.
void AttributionService::Reset() { *this = AttributionService(); }

}  // namespace engine::vendors
