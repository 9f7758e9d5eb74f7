#pragma once
// The real game booted headless to its menu, played through the UI's touch path: every button is
// pressed the way a finger presses it (UIEventSystem::ClickButton), so a button that is hidden or
// covered cannot be pressed.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "eng/platform/Ads.h"
#include "eng/platform/Analytics.h"
#include "eng/ui/UIEventSystem.h"
#include "game/characters/PlayerControl.h"
#include "game/flow/GlobalClass.h"
#include "game/level/LevelManager.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/GameplayScreen.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MenuScreen.h"
#include "game/services/WebLinks.h"
#include "tests/game/support/GameHarness.h"

namespace screens_test {

struct ScreensGame : ::testing::Test {
  std::unique_ptr<testing_support::GameHarness> game;

  void SetUp() override {
    eng::Log::SetEcho(false);
    eng::Ads::ResetSettings();
    // Short ads: a load takes a moment, a rewarded video a fifth of a second.
    eng::Ads::SetTimings({0.2f, 0.2f, 0.2f});
    // A tap that lands on a link (a popup's logo over the button a test presses) opens no
    // browser: the link goes nowhere.
    game::WebLinks::SetOpener([](const std::string&) { return false; });
    game = std::make_unique<testing_support::GameHarness>();
    ASSERT_TRUE(game->BootToMenu()) << "the boot reaches the menu";
  }
  // A new process start, as far as the game can tell: a fresh boot on a fresh record.
  void Reboot() {
    game.reset();
    game = std::make_unique<testing_support::GameHarness>();
    ASSERT_TRUE(game->BootToMenu()) << "the boot reaches the menu";
  }
  void TearDown() override {
    game.reset();
    eng::Ads::ResetSettings();
    game::WebLinks::SetOpener(nullptr);
  }

  eng::Engine& engine() { return game->engine(); }
  static bool Click(const std::string& name) {
    return eng::UIEventSystem::Get().ClickButton(name) == eng::UIClickResult::Clicked;
  }
  template <class F>
  bool Until(F done, float maxSeconds) {
    return game->RunUntil(done, static_cast<int>(maxSeconds * 60));
  }
  void Seconds(float s) { game->Frames(static_cast<int>(s * 60.f + 0.5f)); }

  static bool Accepting(game::ScreenBase* s) { return s && s->isContentShown() && s->isUpdateInput; }
  static bool Shown(game::ScreenBase* s) { return s && s->isContentShown(); }
  static game::MenuScreen* Menu() { return game::MenuScreen::Instance(); }
  static game::GameplayScreen* Play() { return game::GameplayScreen::Instance(); }
  static game::GameOverScreen* Over() { return game::GameOverScreen::Instance(); }
  static game::LoadingScreen* Loading() { return game::LoadingScreen::Instance(); }
  static game::PlayerControl* Player() {
    game::LevelManager* level = game::LevelManager::Instance();
    return level ? level->playerControl.get() : nullptr;
  }
  static bool OfferShown() { return Play() && Play()->rewardVideoGO && Play()->rewardVideoGO->activeInHierarchy(); }
  // The level is loaded and its player stands ready to run.
  static bool LevelRunning() {
    game::LevelManager* level = game::LevelManager::Instance();
    game::PlayerControl* p = Player();
    return level && level->isReady && p && p->gameObject().activeInHierarchy() && Accepting(Play());
  }

  // "Play" on the menu, then until the run is under way.
  void PlayFromMenu() {
    ASSERT_TRUE(Until([] { return Accepting(Menu()); }, 2));
    ASSERT_TRUE(Click("Play")) << "the menu's Play button takes the tap";
    ASSERT_TRUE(Until([] { return LevelRunning(); }, 3)) << "the level starts";
  }
  // A crash where he stands, then the two seconds to the continue offer.
  void CrashAndWaitForOffer() {
    Player()->OnCrash();
    ASSERT_TRUE(Until([] { return OfferShown(); }, 3)) << "the offer comes two seconds after the first crash";
  }
  bool GameOverShown(bool win) {
    game::GameOverScreen* over = Over();
    return Shown(over) && over->levelWinBase->activeSelf() == win && over->levelFailBase->activeSelf() == !win;
  }

  // The analytics lines of the events record, in order.
  std::vector<nlohmann::json> AnalyticsEvents() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(game->dataDir() / eng::ServiceEventLog::kFileName);
    for (std::string line; std::getline(in, line);) {
      nlohmann::json j = nlohmann::json::parse(line);
      if (j["service"] == "analytics") out.push_back(j);
    }
    return out;
  }
};

}  // namespace screens_test
