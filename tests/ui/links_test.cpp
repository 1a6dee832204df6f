// The link button and the invisible touch area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../mvvm/watcher_fixture.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/selectable.h"
#include "ui/small_helpers.h"

namespace Halvern::testing {
namespace {

using LinksTest = MVVM::testing::WatcherTest;

TEST_F(LinksTest, OpenUrlOpensItsAddressOnEachClick) {
  std::vector<std::string> opened;
  // The handler holds a reference to a local vector and is stored outside the test, which is why
  // it is removed again before the test ends.
  engine::App::SetWebAddressHandler([&](const std::string& url) { opened.push_back(url); });
  auto* link = engine::SceneObject::Create("Privacy");
  auto* button = link->AddComponent<engine::Button>();
  auto* open = link->AddComponent<OpenUrl>();
  open->URL = "https://example.org/privacy";
  engine::App::Frame(0.02f);  // subscribes when it starts
  button->Click();
  // The address is cleared while the click subscription stays, so the second click shows that the
  // address is read at click time and not kept from the start.
  open->URL.clear();
  button->Click();  // an empty address opens nothing
  engine::App::SetWebAddressHandler(nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/privacy"});
}

TEST_F(LinksTest, NoDrawGraphicOnlyCatchesHits) {
  auto* canvas = engine::SceneObject::Create("Canvas");
  auto* raycaster = canvas->AddComponent<engine::GraphicRaycaster>();
  auto* blocker = engine::SceneObject::Create("Blocker", canvas);
  // The area is 300 wide around its centre and so reaches 150 each way: (100, 100) is inside,
  // while (200, 0) falls past the edge and finds no other graphic.
  blocker->AddComponent<engine::RectTransform>()->size = {300, 300};
  auto* area = blocker->AddComponent<NoDrawGraphic>();
  EXPECT_EQ(raycaster->Hit({100, 100}), area);
  EXPECT_EQ(raycaster->Hit({200, 0}), nullptr);
}

}  // namespace
}  // namespace Halvern::testing
