// The credits screen in the real game: its keys (Escape, the S+K hold, Q, and M, which deletes
// every stored setting while the game plays on with its values in memory) and its buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/core/Log.h"
#include "eng/input/Keyboard.h"
#include "eng/settings/StoredSettings.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GlobalClass.h"
#include "game/progress/LocalDataManager.h"
#include "game/screens/CreditsScreen.h"
#include "game/services/WebLinks.h"
#include "tests/game/screens/ScreensGame.h"

namespace screens_test {
namespace {

// Drives CreditsScreen inside the booted game and judges each key or click by its traces: the
// stored settings list, the captured log, and the addresses collected in `opened`. Tests usually
// go through Open, which waits for the menu and then for the screen, since keys are ignored until
// the screen accepts input. A key tap needs a frame to run before its effect can be checked. The
// store must hold something before a deletion is tested, or an empty list would prove nothing.
struct CreditsScreenTest : ScreensGame {
  std::vector<std::string> opened;
  std::unique_ptr<eng::LogCapture> log;

  void SetUp() override {
    ScreensGame::SetUp();
    log = std::make_unique<eng::LogCapture>();
    game::WebLinks::SetOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // The opener holds `this`, so it is taken out before the fixture goes away; the rest is undone
    // in the reverse of SetUp's order, with the game last.
    game::WebLinks::SetOpener(nullptr);
    log.reset();
    ScreensGame::TearDown();
  }

  static game::CreditsScreen* Credits() { return game::CreditsScreen::Instance(); }
  eng::StoredSettings& Stored() { return engine().app().settings(); }
  // A failed ASSERT here returns from Open alone: the calling test is marked failed but runs on.
  void Open() {
    ASSERT_TRUE(Until([] { return Accepting(Menu()); }, 2));
    Credits()->InitScreen();
    ASSERT_TRUE(Until([] { return Accepting(Credits()); }, 1)) << "the screen settles and accepts";
  }
};

TEST_F(CreditsScreenTest, KeysInTheirOrder) {
  using eng::Key;
  struct Case {
    const char* what;
    std::vector<Key> held;
    std::vector<Key> tapped;
    bool deleted;
    bool loggedOut;
    bool closed;
  };
  // S and K together suppress M, while S by itself does not. In the last case Escape wins over M:
  // the screen closes and the store keeps its records.
  const Case cases[] = {
      {"M alone", {}, {Key::M}, true, false, false},
      {"Q alone", {}, {Key::Q}, false, true, false},
      {"M while S and K are held", {Key::S, Key::K}, {Key::M}, false, false, false},
      {"M while only S is held", {Key::S}, {Key::M}, true, false, false},
      {"Escape released with M in the same frame", {}, {Key::Escape, Key::M}, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh record in the store for each case: the credits were saved at boot.
    game::GamePlayManager::Instance()->SetCredit(0);
    // SetCredit adds to the balance, so 0 writes a record without changing the amount. Without a
    // record, the emptiness check below could not tell a deletion from a store that was already
    // empty.
    ASSERT_FALSE(Stored().List().empty());
    Open();
    log->Clear();
    // The held keys go down a frame ahead of the tap, so the screen sees them as held when M
    // arrives, and they come up a frame after it.
    for (Key k : c.held) eng::Keyboard::Press(k);
    game->Frames(1);
    for (Key k : c.tapped) eng::Keyboard::Tap(k);
    game->Frames(1);
    for (Key k : c.held) eng::Keyboard::Release(k);
    game->Frames(1);
    EXPECT_EQ(Stored().List().empty(), c.deleted);
    EXPECT_EQ(log->Contains("Log out"), c.loggedOut);
    EXPECT_EQ(!Shown(Credits()), c.closed);
    // Cases that leave the screen open close it here, because the next Open first waits for the
    // menu to accept.
    if (Shown(Credits())) Credits()->ExitScreen();
  }
}

// Closed while it settles, the screen never starts taking keys: M deletes nothing and Escape
// does nothing, however long after the open.
TEST_F(CreditsScreenTest, ClosedWithinItsSettlingItTakesNoKeys) {
  ASSERT_TRUE(Until([] { return Accepting(Menu()); }, 2));
  ASSERT_FALSE(Stored().List().empty());
  Credits()->InitScreen();
  // Two frames are still inside the settling time, so the exit comes before the screen has begun
  // to accept.
  game->Frames(2);
  Credits()->ExitScreen();
  // Long enough for a StartUpdate that was still scheduled to have fired and set the flag.
  Seconds(0.5f);
  EXPECT_FALSE(Credits()->isUpdateInput) << "the pending StartUpdate went with the exit";
  log->Clear();
  eng::Keyboard::Tap(eng::Key::M);
  game->Frames(1);
  eng::Keyboard::Tap(eng::Key::Q);
  game->Frames(1);
  EXPECT_FALSE(Stored().List().empty()) << "a hidden screen deletes nothing";
  EXPECT_FALSE(log->Contains("Log out"));
  EXPECT_TRUE(Accepting(Menu())) << "the menu beneath is untouched";
}

TEST_F(CreditsScreenTest, AfterTheDeletionOnlyWhatIsSavedAgainIsStored) {
  game::LocalDataManager& data = *game::LocalDataManager::Instance();
  const int64_t credits = data.PlayerCredit();
  const int sound = game::GlobalClass::SoundVoulme;
  Open();
  eng::Keyboard::Tap(eng::Key::M);
  game->Frames(1);
  ASSERT_TRUE(Stored().List().empty());
  EXPECT_FALSE(Stored().HasPendingChanges()) << "the deletion is written at once";
  EXPECT_EQ(data.PlayerCredit(), credits) << "the values in memory stay";
  EXPECT_EQ(game::GlobalClass::SoundVoulme, sound);

  game::GamePlayManager::Instance()->SetCredit(25);
  std::vector<std::string> keys;
  for (const auto& e : Stored().List()) keys.push_back(e.key);
  // One key and no other: saving the credit writes its own record and does not bring back the rest
  // of the deleted settings. The key is the app identifier followed by kPlayerCredit.
  EXPECT_EQ(keys, std::vector<std::string>{data.appIdentifier + game::LocalDataManager::kPlayerCredit});
  // The sum starts from the balance in memory, not from the emptied store: with 100 credits before
  // the deletion, the record reads "125".
  EXPECT_EQ(Stored().GetString(keys.front(), ""), std::to_string(credits + 25));
}

TEST_F(CreditsScreenTest, ButtonsOpenTheMakersPagesAndBackClosesAtOnce) {
  Open();
  ASSERT_TRUE(Click("More Games"));
  ASSERT_TRUE(Click("Sponsor Logo"));
  ASSERT_TRUE(Click("Velmor Logo"));
  EXPECT_EQ(opened, (std::vector<std::string>{game::GlobalClass::moreGamesAndroid, game::GlobalClass::moreGamesAndroid,
                                              Credits()->makerSite}));
  ASSERT_TRUE(game::WebLinks::IsWebAddress(Credits()->makerSite)) << "the build sets the maker's site";
  ASSERT_TRUE(Click("Back"));
  EXPECT_FALSE(Shown(Credits())) << "an immediate exit";
  EXPECT_FALSE(Credits()->isUpdateInput);
  eng::Keyboard::Tap(eng::Key::M);
  game->Frames(1);
  EXPECT_FALSE(Stored().List().empty()) << "the keys are read only while it accepts";
}

}  // namespace
}  // namespace screens_test
