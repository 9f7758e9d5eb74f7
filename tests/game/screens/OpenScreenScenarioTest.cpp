// The program's --open-screen path on a headless boot: the opener waits for the menu, opens its
// screen over it, and each screen then closes by its own way out, leaving the menu taking taps.
#include <gtest/gtest.h>

#include <string>

#include "eng/core/Log.h"
#include "eng/ui/UIEventSystem.h"
#include "game/input/TouchScript.h"
#include "game/level/LevelManager.h"
#include "game/progress/LocalDataManager.h"
#include "game/screens/CreditsScreen.h"
#include "game/screens/CrossPromotionScreen.h"
#include "game/screens/LevelUpScreen.h"
#include "game/screens/MenuScreen.h"
#include "game/screens/ScreenOpener.h"
#include "game/screens/WelcomeBackScreen.h"
#include "tests/game/support/GameHarness.h"

namespace {

bool Accepting(const game::ScreenBase* s) { return s && s->isContentShown() && s->isUpdateInput; }
bool MenuUp() {
  game::LevelManager* level = game::LevelManager::Instance();
  return Accepting(game::MenuScreen::Instance()) && level && level->isReady;
}

TEST(OpenScreenScenario, EachScreenOpensOverTheMenuAndClosesByItsWayOut) {
  eng::Log::SetEcho(false);
  struct Case {
    const char* name;
    game::ScreenBase* (*screen)();
    const char* wayOut;
    int64_t paid;
  };
  const Case cases[] = {
      {"welcome-back", []() -> game::ScreenBase* { return game::WelcomeBackScreen::Instance(); }, "Close",
       game::kSampleOfflineCredits},
      {"credits", []() -> game::ScreenBase* { return game::CreditsScreen::Instance(); }, "Back", 0},
      {"cross-promotion", []() -> game::ScreenBase* { return game::CrossPromotionScreen::Instance(); }, "Back", 0},
      // A first run is at player level 0: the claim pays nothing.
      {"level-up", []() -> game::ScreenBase* { return game::LevelUpScreen::Instance(); }, "Claim", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::GameHarness game;
    game.Frames(1);  // the boot scene is built
    game::CreateScreenOpener(&game.engine().scenes().PersistentScene(), c.name);
    // Every screen's content shows until its first frame hides it; the opening comes after.
    bool hidden = false, openedBeforeTheMenu = false;
    ASSERT_TRUE(game.RunUntil([&] {
      if (!c.screen()->isContentShown()) hidden = true;
      else if (hidden && !MenuUp()) openedBeforeTheMenu = true;
      return hidden && Accepting(c.screen());
    })) << "the screen opens and settles";
    EXPECT_FALSE(openedBeforeTheMenu) << "it waits for the menu";
    EXPECT_TRUE(MenuUp()) << "the menu stays beneath";
    const int64_t before = game::LocalDataManager::Instance()->PlayerCredit();
    ASSERT_EQ(eng::UIEventSystem::Get().ClickButton(c.wayOut), eng::UIClickResult::Clicked);
    ASSERT_TRUE(game.RunUntil([&] { return !c.screen()->isContentShown(); }, 60));
    EXPECT_EQ(game::LocalDataManager::Instance()->PlayerCredit(), before + c.paid);
    EXPECT_FALSE(game::TouchScript::isPopupPresent);
    EXPECT_TRUE(MenuUp());
  }
}

TEST(OpenScreenScenario, NamesOutsideTheListOpenNothing) {
  eng::Log::SetEcho(false);
  eng::LogCapture log;
  for (const char* name : {"", "Credits", "welcome", "settings"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(game::IsOpenableScreen(name));
    EXPECT_FALSE(game::OpenScreen(name));
  }
  EXPECT_TRUE(log.ContainsSubstring("cannot open the screen \"Credits\""));
  for (std::string_view name : game::kOpenableScreens) EXPECT_TRUE(game::IsOpenableScreen(name)) << name;
}

}  // namespace
