// ResFly: reward icons that fly in an arc from where something was earned to its counter. Each
// icon is one routine on the program's routine runner: it waits a random moment, takes an icon
// from the pools, moves along a cubic curve and goes back to its pool on arrival. Of the icons
// started by one call only the first carries the completion callback, so a caller hears once,
// when that icon arrives. Icons come from the pools by template name, per reward kind (resPool);
// an item id the table does not cover, a template the pools cannot give or a root destroyed
// before the icon starts leaves that flight without an icon and without a completion call.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/scene_object.h"
#include "platform/engine/vector3.h"

// Where the flights draw their random numbers; replaceable so that flights can be replayed.
class ResFlyRandom {
 public:
  virtual ~ResFlyRandom() = default;
  // In [min, max], from the engine's shared random source by default.
  virtual float Range(float min, float max);
  // In [min, max).
  virtual int Range(int min, int max);
};

class ResFly {
 public:
  enum class ItemId { Crystal = 1, Gold = 2, Gem = 3 };
  using FlyComplete = std::function<void()>;

  // Icon templates per reward kind: kind k is resPool[k - 1].
  static const std::vector<std::vector<std::string>> resPool;
  // Item ids that name a kind of their own.
  static constexpr int kScrollItem = 13;
  static constexpr int kCallItem = 22;
  static constexpr int kStarItem = 29;
  static constexpr float kFlySeconds = 1.0f;
  static constexpr float kCardFlySeconds = 1.5f;
  static constexpr float kIconScale = 0.7f;
  static constexpr const char* kCardTemplate = "towercard";

  ResFly() = delete;

  // The reward kind of an item id: 13, 22 and 29 map to 4, 5 and 6, other ids are kinds.
  static int KindOf(int itemId);
  // The templates of an item id's kind; null when the kind has none.
  static const std::vector<std::string>* TemplatesOf(int itemId);

  // Icons over the battle, from world position `from` to `to`, under root.
  static void BattleFly(int type, int count, engine::Vector3 from, engine::Vector3 to, engine::SceneObject* root,
                        FlyComplete flyComplete);
  // Icons over the interface, each from a random point within r of center (in x and y).
  static void UIFly(int type, int count, float r, engine::Vector3 center, engine::Vector3 to,
                    engine::SceneObject* root, FlyComplete flyComplete);
  // Tower cards showing the picture `icon`.
  static void TowerCardFly(const std::string& icon, int count, engine::Vector3 from, engine::Vector3 to,
                           engine::SceneObject* root, FlyComplete flyComplete);

  // The random numbers of every flight; null restores the default.
  static void SetRandom(std::shared_ptr<ResFlyRandom> random);
};
