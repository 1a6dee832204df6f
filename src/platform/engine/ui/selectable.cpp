/*
 * Keeps slider and dropdown values in range; only Drag and Choose raise change events, when the
 * value read back differs.
 */
#include "platform/engine/ui/selectable.h"

#include <algorithm>
#include <cmath>

namespace engine {

// std::clamp needs its bounds in order, so they are sorted in case minValue exceeds maxValue.
float Slider::Value() const { return std::clamp(value_, std::min(minValue, maxValue), std::max(minValue, maxValue)); }

void Slider::SetValue(float value) {
  value_ = std::isnan(value) ? minValue : std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

void Slider::Drag(float value) {
  if (!AcceptsInput()) return;
  const float before = Value();
  SetValue(value);
  if (Value() != before) onValueChanged.Raise(Value());
}

int Dropdown::Value() const {
  if (options.empty()) return 0;
  return std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
}

// Only the lower bound is applied; Value caps on reading, so 5 reads as 2 with three options and
// as 5 once there are six.
void Dropdown::SetValue(int index) { value_ = std::max(index, 0); }

void Dropdown::Choose(int index) {
  if (!AcceptsInput() || options.empty()) return;
  const int before = Value();
  SetValue(index);
  if (Value() != before) onValueChanged.Raise(Value());
}

}  // namespace engine
