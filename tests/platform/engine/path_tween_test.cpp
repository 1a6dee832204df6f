// Curve paths and the tween that moves a transform along one.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/engine/path_tween.h"
#include "platform/engine/transform.h"

namespace engine {
namespace {

using testing::EngineTest;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(CurvePathTest, SamplesTheCubicCurveAndKeepsItsEndsExact) {
  const Vector3 start(0, 0, 0);
  const CubicSegment segment{Vector3(0, 4, 0), Vector3(4, 4, 0), Vector3(4, 0, 0)};
  const CurvePath path = CurvePath::Cubic(start, {segment});
  ASSERT_EQ(path.Points().size(), 11u);
  // The curve's own midpoint (t = 0.5) is the sixth sample: (2, 3, 0) for these points.
  ExpectNear(path.Points()[5], Vector3(2, 3, 0), 1e-5f);
  // Half the length lies at that midpoint too, the curve being symmetric.
  ExpectNear(path.At(0.5f), Vector3(2, 3, 0), 1e-4f);
  EXPECT_EQ(path.At(0), start);
  EXPECT_EQ(path.At(1), segment.end);
  EXPECT_EQ(path.At(-3), start);
  EXPECT_EQ(path.At(7), segment.end);
  // The polyline is longer than the chord and shorter than the control polygon.
  EXPECT_GT(path.Length(), 4.0f);
  EXPECT_LT(path.Length(), 12.0f);
}

TEST(CurvePathTest, RejectsNoPiecesAndCopesWithAPointPath) {
  EXPECT_THROW(CurvePath::Cubic(Vector3(), {}, 0), std::invalid_argument);
  const CurvePath point = CurvePath::Cubic(Vector3(1, 2, 3), {{Vector3(1, 2, 3), Vector3(1, 2, 3), Vector3(1, 2, 3)}});
  EXPECT_EQ(point.Length(), 0.0f);
  EXPECT_EQ(point.At(0.3f), Vector3(1, 2, 3));
}

TEST_F(EngineTest, MoveAlongPathEasesTheWayAndEndsOnTheEnd) {
  SceneObject* mover = SceneObject::Create("Mover");
  SceneObject* host = SceneObject::Create("Host");
  Transform* owner = &host->GetTransform();
  const CurvePath path = CurvePath::Cubic(Vector3(0, 0, 0), {{Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(10, 0, 0)}});
  bool done = false;
  auto move = MoveAlongPath(*owner, mover->GetTransform(), path, 1.0f);
  move->SetEase(Ease::InExpo).OnComplete([&] { done = true; });
  App::Frame(0.5f);
  // Exponential ease-in: at half time 2^-5 of the way.
  EXPECT_NEAR(mover->GetTransform().Position().x, 10 * 0.03125f, 1e-3f);
  App::Frame(0.49f);
  EXPECT_FALSE(done);
  App::Frame(0.02f);
  EXPECT_TRUE(done);
  EXPECT_EQ(mover->GetTransform().Position(), Vector3(10, 0, 0));
}

TEST_F(EngineTest, MoveAlongPathOutlivesItsTarget) {
  SceneObject* mover = SceneObject::Create("Mover");
  SceneObject* host = SceneObject::Create("Host");
  bool done = false;
  auto move = MoveAlongPath(host->GetTransform(), mover->GetTransform(),
                            CurvePath::Cubic(Vector3(), {{Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(3, 0, 0)}}), 0.2f);
  move->OnComplete([&] { done = true; });
  Destroy(mover);
  App::Frame(0.1f);
  App::Frame(0.2f);
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace engine
