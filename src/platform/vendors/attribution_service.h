// Stand-in for the attribution service: records its start and the events it is asked to track
// (in Events() and the service record file). The developer key is a secret: it is checked for
// presence only, never stored or written.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine::vendors {

class AttributionService {
 public:
  static AttributionService& Get();

  void Init(const std::string& developerKey, std::string callbackObject);
  bool Inited() const { return inited_; }
  const std::string& CallbackObject() const { return callbackObject_; }

  void TrackRichEvent(const std::string& eventName, const std::map<std::string, std::string>& values);
  const std::vector<std::pair<std::string, std::map<std::string, std::string>>>& Events() const { return events_; }

  void Reset();

 private:
  bool inited_ = false;
  std::string callbackObject_;
  std::vector<std::pair<std::string, std::map<std::string, std::string>>> events_;
};

}  // namespace engine::vendors
