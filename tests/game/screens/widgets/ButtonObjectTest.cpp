// The data-only button components survive being copied with their object.
#include <gtest/gtest.h>

#include "eng/core/Engine.h"
#include "game/screens/widgets/ButtonObject.h"
#include "game/screens/widgets/GUIButton.h"

// Copies a button whose data component refers to the button's own child, then checks that plain
// fields keep their values and that the reference in the copy leads to the copied child.
TEST(ButtonObject, CopyPointsAtItsOwnLockCover) {
  eng::Log::SetEcho(false);
  eng::Engine engine;
  engine.scenes().Register("UI", [](eng::Scene&) {});
  engine.scenes().LoadScene("UI");
  engine.Frame();
  eng::GameObject& button = eng::GameObject::Create("Colour3");
  eng::GameObject& cover = eng::GameObject::Create("Lock", button.transform());
  button.AddComponent<game::GUIButton>();
  game::ButtonObject& data = button.AddComponent<game::ButtonObject>();
  data.isUnlocked = true;
  data.colorIndex = 3;
  // The cover is a child of the button, so the copy gets a cover of its own for this reference to
  // move to.
  data.lockedObject = eng::Ref<eng::GameObject>(cover);

  eng::GameObject& copy = eng::Instantiate(button);
  const game::ButtonObject* copied = copy.GetComponent<game::ButtonObject>();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copy.GetComponent<game::GUIButton>(), nullptr);
  EXPECT_TRUE(copied->isUnlocked);
  EXPECT_EQ(copied->colorIndex, 3);
  ASSERT_TRUE(copied->lockedObject);
  // Compares parents by address: a reference still leading to the first cover would give the
  // button, not the copy.
  EXPECT_EQ(&copied->lockedObject->transform().parent()->gameObject(), &copy) << "not the original's cover";
  eng::Log::SetEcho(true);
}
