// Path tweens: a transform moved along a curve by a tween (tween.h). The curve is made of cubic
// Bézier segments in full 3D, each sampled into a polyline of a chosen number of pieces; the
// tween's eased progress is a fraction of the polyline's length, so the motion has an even
// speed along the curve whatever the spacing of the control points.
//
//   auto move = MoveAlongPath(host, icon.GetTransform(),
//                             CurvePath::Cubic(icon.GetTransform().Position(), {{c1, c2, to}}), 1.0f);
//   move->OnComplete([] { ... });
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/tween.h"
#include "platform/engine/vector3.h"

namespace engine {

class Transform;

// One cubic segment: from where the previous one ended, pulled by two control points.
struct CubicSegment {
  Vector3 control1;
  Vector3 control2;
  Vector3 end;
};

class CurvePath {
 public:
  static constexpr int kDefaultPiecesPerSegment = 10;

  // Throws std::invalid_argument for fewer than 1 piece per segment.
  static CurvePath Cubic(Vector3 start, const std::vector<CubicSegment>& segments,
                         int piecesPerSegment = kDefaultPiecesPerSegment);

  // The point at that fraction of the length (clamped to [0, 1]); exactly the start at 0 and
  // exactly the last segment's end at 1. A path of length 0 stays at its end.
  Vector3 At(float fraction) const;
  float Length() const { return lengths_.back(); }
  const std::vector<Vector3>& Points() const { return points_; }

 private:
  CurvePath() = default;
  std::vector<Vector3> points_;
  std::vector<float> lengths_;  // length from the start to each point
};

// Moves target's world position along path over duration seconds (linear until SetEase),
// run by owner. The tween stops applying once the target is destroyed; it still completes.
std::shared_ptr<Tween> MoveAlongPath(RoutineHost& owner, Transform& target, CurvePath path, float duration);

}  // namespace engine
