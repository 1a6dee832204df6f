/*
 * Plans flights of pooled icons and runs each as a routine. BattleFly, UIFly and TowerCardFly
 * differ only in how they fill a FlightPlan; StartFlights builds the plans at once and starts a
 * Fly routine for each. Fly waits, spawns and dresses the icon and hands it to a path tween, whose
 * completion goes to Arrive. Since the random numbers are drawn while planning, their order
 * depends on the calls and not on when icons take off.
 */
#include "battle/hud/res_fly.h"

#include <utility>

#include "app/routine_runner.h"
#include "battle/base/battle_layer.h"
#include "battle/base/battle_log.h"
#include "battle/hud/tower_card_item.h"
#include "battle/pool/ez_pool.h"
#include "platform/engine/layer_tree.h"
#include "platform/engine/path_tween.h"
#include "platform/engine/random_source.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/transform.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

// How one icon flies, decided when its flight starts.
struct FlightPlan {
  float delay = 0;
  std::string templateName;
  Vector3 from;
  Vector3 to;
  float control1Shift = 0;  // along x, from the start
  float control2Shift = 0;  // along x, from the end
  // Tells a flight that asked for no root from one whose root has since been destroyed; both have
  // an empty ref.
  bool hasRoot = false;
  engine::Ref<SceneObject> root;
  float seconds = ResFly::kFlySeconds;
  engine::Ease ease = engine::Ease::Linear;
  // Turns and layers the icon once it is out of the pool (empty: left as it comes).
  std::function<void(SceneObject&)> dress;
  ResFly::FlyComplete flyComplete;
};

// Returns the holder by reference so that SetRandom can replace the source for all later plans.
std::shared_ptr<ResFlyRandom>& Random() {
  static std::shared_ptr<ResFlyRandom> random = std::make_shared<ResFlyRandom>();
  return random;
}

engine::RoutineHost* Host() {
  engine::RoutineHost* host = Halvern::RoutineRunner::Instance();
  if (host == nullptr) BattleLog::LogError("ResFly: no routine runner to fly icons with");
  return host;
}

// The ref may have gone empty during the flight; the callback is still called then.
void Arrive(const engine::Ref<SceneObject>& icon, const ResFly::FlyComplete& flyComplete) {
  if (SceneObject* object = icon.Get()) EzPool::Despawn(object);
  if (flyComplete) flyComplete();
}

// The plan is taken by value because it has to outlive the caller during the wait.
engine::Routine Fly(FlightPlan plan) {
  co_await engine::WaitSeconds(plan.delay);
  // Checked after the wait, since the root can be destroyed during it. Spawning with a null root
  // would put the icon outside the intended parent.
  if (plan.hasRoot && !plan.root) co_return;
  SceneObject* icon = EzPool::Spawn(plan.templateName, plan.root.Get(), plan.from);
  if (icon == nullptr) co_return;
  if (plan.dress) plan.dress(*icon);
  engine::RoutineHost* host = Host();
  if (host == nullptr) co_return;
  engine::Transform& transform = icon->GetTransform();
  const Vector3 start = transform.Position();
  // Both control points are shifted along x only. With a start at x = 0, a target at x = 10 and
  // shifts of 3 and -0.5, they lie at x = 3 and x = 9.5.
  const engine::CubicSegment segment{start + Vector3(plan.control1Shift, 0, 0), plan.to + Vector3(plan.control2Shift, 0, 0),
                                     plan.to};
  auto move = engine::MoveAlongPath(*host, transform, engine::CurvePath::Cubic(start, {segment}), plan.seconds);
  move->SetEase(plan.ease);
  move->OnComplete([iconRef = engine::Ref<SceneObject>(icon), flyComplete = std::move(plan.flyComplete)] {
    Arrive(iconRef, flyComplete);
  });
}

// Starts count flights, the plan of each made by makePlan; the first one carries flyComplete.
template <typename MakePlan>
void StartFlights(int count, ResFly::FlyComplete flyComplete, MakePlan makePlan) {
  if (count <= 0) return;
  engine::RoutineHost* host = Host();
  if (host == nullptr) return;
  for (int i = 0; i < count; ++i) {
    FlightPlan plan = makePlan();
    // The first icon planned is not always the first to arrive. With delays of 0.4 and 0.1 seconds
    // and a flight of 1 second, the callback comes after about 1.4 seconds, though the second icon
    // lands at about 1.1.
    if (i == 0) plan.flyComplete = flyComplete;
    host->StartRoutine(Fly(std::move(plan)));
  }
}

void SetRoot(FlightPlan& plan, SceneObject* root) {
  plan.hasRoot = root != nullptr;
  plan.root = root;
}

std::string RandomTemplate(const std::vector<std::string>& names) {
  // The upper bound is exclusive, so three names give an index from 0 to 2. The list must not be
  // empty.
  return names[static_cast<std::size_t>(Random()->Range(0, static_cast<int>(names.size())))];
}

// Captures by value, because the function runs after the flight's delay, when the planning call
// has returned.
std::function<void(SceneObject&)> Dress(Vector3 rotation, int layer) {
  return [rotation, layer](SceneObject& icon) {
    icon.GetTransform().SetLocalEulerAngles(rotation);
    engine::SetLayerInTree(icon, layer);
    icon.GetTransform().SetLocalScale(Vector3(ResFly::kIconScale, ResFly::kIconScale, ResFly::kIconScale));
  };
}

const std::vector<std::string>* TemplatesOrLog(int type, const char* operation) {
  const auto* names = ResFly::TemplatesOf(type);
  if (names == nullptr) BattleLog::LogErrorFormat("ResFly.{0}: no reward icons for item {1}", operation, type);
  return names;
}

}  // namespace

float ResFlyRandom::Range(float min, float max) { return engine::RandomSource::Shared().Range(min, max); }

int ResFlyRandom::Range(int min, int max) { return engine::RandomSource::Shared().Range(min, max); }

const std::vector<std::vector<std::string>> ResFly::resPool = {
    {"pgem1", "pgem2", "pgem3"}, {"gold1", "gold2", "gold3"}, {"ggem1", "ggem2", "ggem3"},
    {"mtcall1"},                 {"scroll1"},                 {"star2"},
};

int ResFly::KindOf(int itemId) {
  switch (itemId) {
    case kScrollItem: return 4;
    case kCallItem: return 5;
    case kStarItem: return 6;
    default: return itemId;
  }
}

const std::vector<std::string>* ResFly::TemplatesOf(int itemId) {
  const int kind = KindOf(itemId);
  // Kinds count from 1 and the table from 0: item 29 is kind 6 and reads resPool[5], while item 7
  // stays kind 7 and gives null.
  if (kind < 1 || kind > static_cast<int>(resPool.size())) return nullptr;
  return &resPool[static_cast<std::size_t>(kind - 1)];
}

void ResFly::BattleFly(int type, int count, Vector3 from, Vector3 to, SceneObject* root, FlyComplete flyComplete) {
  const auto* names = TemplatesOrLog(type, "BattleFly");
  if (names == nullptr) return;
  // Capturing by reference works because StartFlights calls this only before it returns; what a
  // flight needs later is copied into the plan.
  StartFlights(count, std::move(flyComplete), [&] {
    FlightPlan plan;
    plan.delay = Random()->Range(0.0f, 0.5f);
    plan.templateName = RandomTemplate(*names);
    plan.from = from;
    plan.to = to;
    SetRoot(plan, root);
    // Integer arguments pick the whole-number overload, which excludes its maximum, so the shift
    // is one of -4 to 3. The float overload below can give any value in its range.
    plan.control1Shift = static_cast<float>(Random()->Range(-4, 4));
    plan.control2Shift = Random()->Range(-0.5f, 0.5f);
    plan.dress = Dress(Vector3(90, 0, 0), BattleLayer::battle);
    return plan;
  });
}

void ResFly::UIFly(int type, int count, float r, Vector3 center, Vector3 to, SceneObject* root,
                   FlyComplete flyComplete) {
  // An item without templates is passed over silently here, whereas BattleFly logs it.
  const auto* names = TemplatesOf(type);
  if (names == nullptr) return;
  StartFlights(count, std::move(flyComplete), [&] {
    FlightPlan plan;
    plan.delay = Random()->Range(0.0f, 1.0f);
    // Two separate statements fix the order of the draws, which C++ leaves open between arguments
    // of one call. The offsets are independent, so icons start within a square of side 2r around
    // center.
    const float dx = Random()->Range(-r, r);
    const float dy = Random()->Range(-r, r);
    plan.from = center + Vector3(dx, dy, 0);
    plan.templateName = RandomTemplate(*names);
    plan.to = to;
    SetRoot(plan, root);
    plan.control1Shift = static_cast<float>(Random()->Range(-4, 4));
    plan.control2Shift = Random()->Range(-0.5f, 0.5f);
    plan.dress = Dress(Vector3(0, 0, 0), BattleLayer::ui);
    return plan;
  });
}

void ResFly::TowerCardFly(const std::string& icon, int count, Vector3 from, Vector3 to, SceneObject* root,
                          FlyComplete flyComplete) {
  StartFlights(count, std::move(flyComplete), [&] {
    FlightPlan plan;
    plan.delay = Random()->Range(0.0f, 0.5f);
    plan.templateName = kCardTemplate;
    plan.from = from;
    plan.to = to;
    SetRoot(plan, root);
    plan.control1Shift = static_cast<float>(Random()->Range(-4, 4));
    plan.control2Shift = -0.5f;
    plan.seconds = kCardFlySeconds;
    plan.ease = engine::Ease::InExpo;
    // Only the picture is set; layer, rotation and scale stay as the pool delivers them. The icon
    // name is copied because this runs after the delay.
    plan.dress = [icon](SceneObject& card) {
      if (auto* item = card.GetComponent<TowerCardItem>()) item->OnModelChanged(icon);
    };
    return plan;
  });
}

void ResFly::SetRandom(std::shared_ptr<ResFlyRandom> random) {
  // Null becomes a new default source, so Random() can be dereferenced without a check. Flights
  // already planned keep the numbers they drew.
  Random() = random ? std::move(random) : std::make_shared<ResFlyRandom>();
}
