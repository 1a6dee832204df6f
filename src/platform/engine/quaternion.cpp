/*
 * Converts between quaternions and angles in degrees. Euler multiplies three AngleAxis turns, and
 * EulerAngles undoes that order by reading the matching rotation matrix entries. EulerAngles and
 * Angle normalise their inputs first, so a quaternion that has drifted from unit length still
 * works.
 */
#include "platform/engine/quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float WrapDegrees(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative angle such as -0.000001 rounds to exactly 360 after the addition; this keeps
  // the result below 360.
  return r >= 360.0f ? 0.0f : r;
}

}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  Quaternion qx = AngleAxis(xDeg, Vector3::Right());
  Quaternion qy = AngleAxis(yDeg, Vector3::Up());
  Quaternion qz = AngleAxis(zDeg, Vector3::Forward());
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  Vector3 a = axis.Normalized();
  if (a == Vector3::Zero()) return Identity();
  float half = deg * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

Vector3 Quaternion::EulerAngles() const {
  Quaternion q = Normalized();
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m20 = 2 * (q.x * q.z - q.w * q.y);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  // Rounding can push the value just past 1, where asin would return NaN.
  float sinPitch = std::clamp(-m12, -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float yaw;
  float roll;
  // Beyond about 89.2 degrees of pitch, m02 and m22 both shrink towards zero and no longer give a
  // reliable yaw.
  if (std::fabs(sinPitch) > 0.9999f) {
    // Looking straight up or down: roll and yaw turn about the same axis; put it all in yaw.
    yaw = std::atan2(-m20, m00);
    roll = 0;
  } else {
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  }
  return {WrapDegrees(pitch * kRadToDeg), WrapDegrees(yaw * kRadToDeg), WrapDegrees(roll * kRadToDeg)};
}

Quaternion Quaternion::Normalized() const {
  float n = std::sqrt(x * x + y * y + z * z + w * w);
  if (n < 1e-12f) return Identity();
  return {x / n, y / n, z / n, w / n};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // q and -q are the same rotation, hence the absolute value. For a 90 degree difference d is
  // about 0.7071, whose acos is 45 degrees, doubled to 90.
  float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  return 2.0f * std::acos(d) * kRadToDeg;
}

}  // namespace engine
