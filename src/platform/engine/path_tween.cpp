/*
 * Samples cubic curves into a polyline and stores, beside each point, the length travelled up to
 * it. At turns a fraction into a length, finds the piece containing it by binary search and
 * interpolates inside that piece. MoveAlongPath runs a tween from 0 to 1 and feeds its value to
 * At.
 */
#include "platform/engine/path_tween.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

namespace engine {
namespace {

Vector3 CubicPoint(Vector3 p0, const CubicSegment& s, float t) {
  // Relative to the start, so that a curve whose points coincide stays exactly on them.
  const float u = 1 - t;
  // The four cubic weights add up to 1, so the start's own weight drops out once everything is
  // relative to p0. At t = 0.5 the remaining weights are 0.375, 0.375 and 0.125.
  return p0 + (s.control1 - p0) * (3 * u * u * t) + (s.control2 - p0) * (3 * u * t * t) + (s.end - p0) * (t * t * t);
}

float Distance(Vector3 a, Vector3 b) {
  const Vector3 d = b - a;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

CurvePath CurvePath::Cubic(Vector3 start, const std::vector<CubicSegment>& segments, int piecesPerSegment) {
  if (piecesPerSegment < 1) throw std::invalid_argument("a curve path needs at least one piece per segment");
  CurvePath path;
  // One point per piece plus the start: two segments of 10 pieces give 21 points.
  path.points_.reserve(segments.size() * static_cast<std::size_t>(piecesPerSegment) + 1);
  path.points_.push_back(start);
  path.lengths_.push_back(0);
  Vector3 from = start;
  for (const CubicSegment& segment : segments) {
    for (int i = 1; i <= piecesPerSegment; ++i) {
      // The last point is taken from the segment itself, so rounding cannot shift the joints or
      // the end of the path.
      const Vector3 point = i == piecesPerSegment
                                ? segment.end
                                : CubicPoint(from, segment, static_cast<float>(i) / static_cast<float>(piecesPerSegment));
      path.lengths_.push_back(path.lengths_.back() + Distance(path.points_.back(), point));
      path.points_.push_back(point);
    }
    from = segment.end;
  }
  return path;
}

Vector3 CurvePath::At(float fraction) const {
  const float total = Length();
  // Written as a negation so that NaN is caught too and, on a path with length, gives the start.
  if (!(fraction > 0)) return total > 0 ? points_.front() : points_.back();
  if (fraction >= 1 || total <= 0) return points_.back();
  const float wanted = fraction * total;
  // The first piece whose end lies at or beyond the wanted length.
  const auto it = std::lower_bound(lengths_.begin() + 1, lengths_.end(), wanted);
  // The search begins at the second entry, so index - 1 is valid. With lengths 0, 2, 6 and
  // fraction 0.5, wanted is 3, index is 2 and t is (3 - 2) / 4 = 0.25.
  const auto index = static_cast<std::size_t>(it - lengths_.begin());
  const float pieceStart = lengths_[index - 1];
  const float pieceLength = lengths_[index] - pieceStart;
  // Avoids dividing by zero on a piece without length, whose end is used instead.
  const float t = pieceLength > 0 ? (wanted - pieceStart) / pieceLength : 1;
  return points_[index - 1] + (points_[index] - points_[index - 1]) * t;
}

std::shared_ptr<Tween> MoveAlongPath(RoutineHost& owner, Transform& target, CurvePath path, float duration) {
  Ref<Transform> moved(&target);
  // The path is moved into the callback, which keeps it for as long as the tween needs it.
  return Tweens::Value(owner, 0, 1, duration, [moved, path = std::move(path)](float fraction) {
    if (Transform* transform = moved.Get()) transform->SetPosition(path.At(fraction));
  });
}

}  // namespace engine
