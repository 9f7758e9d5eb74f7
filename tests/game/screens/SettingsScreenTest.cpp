// The settings popup in the real game: its two switches, stored the moment they change, the
// Escape key, and the three web buttons (recorded instead of opened).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/audio/AudioSource.h"
#include "eng/input/Keyboard.h"
#include "eng/settings/StoredSettings.h"
#include "eng/ui/Graphic.h"
#include "eng/ui/RectTransform.h"
#include "eng/ui/Slider.h"
#include "game/audio/AudioManager.h"
#include "game/flow/GlobalClass.h"
#include "game/input/TouchScript.h"
#include "game/progress/LocalDataManager.h"
#include "game/screens/SettingsScreen.h"
#include "game/services/WebLinks.h"
#include "tests/game/screens/ScreensGame.h"

namespace screens_test {
namespace {

// Boots the real game for each test and works the settings popup by taps, drags and keys, with a
// few direct calls to its handlers. A switch is checked in up to three places that must agree: its
// slider, the live value in GlobalClass and the number in the settings store. Most tests start
// with Open(), which needs the menu on view and the popup closed. Web links go to a recorder, so
// the order of the addresses asked for can be compared.
struct SettingsScreenTest : ScreensGame {
  std::vector<std::string> opened;

  void SetUp() override {
    ScreensGame::SetUp();
    // Installed after the base SetUp, which sets an opener of its own that would otherwise replace
    // this one. Returning true reports the link as opened.
    game::WebLinks::SetOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // The recorder captures this fixture, so it is dropped before the game is torn down.
    game::WebLinks::SetOpener(nullptr);
    ScreensGame::TearDown();
  }

  static game::SettingsScreen* Settings() { return game::SettingsScreen::Instance(); }
  // Opens the popup from the menu and waits until it takes taps.
  void Open() {
    ASSERT_TRUE(Until([] { return Accepting(Menu()); }, 2));
    ASSERT_TRUE(Click("Settings"));
    // Being shown is not enough: Accepting also needs isUpdateInput, which comes on only after the
    // popup has settled.
    ASSERT_TRUE(Until([] { return Accepting(Settings()); }, 1)) << "the popup settles and accepts";
  }
  int Stored(const char* suffix) {
    game::LocalDataManager* data = game::LocalDataManager::Instance();
    // The key is the app identifier followed by the suffix. The default of -1 keeps "never stored"
    // apart from a stored 0.
    return engine().app().settings().GetInt(data->appIdentifier + suffix, -1);
  }
  int StoredVibration() { return Stored(game::LocalDataManager::kVibLevel); }
  int StoredSound() { return Stored(game::LocalDataManager::kSoundVol); }
};

TEST_F(SettingsScreenTest, OpeningShowsEachSwitchAsItsSetting) {
  // The two values differ, so sliders bound to each other's setting would fail here.
  game::GlobalClass::VibrationLevel = 0;
  game::GlobalClass::SoundVoulme = 1;
  Open();
  EXPECT_FLOAT_EQ(Settings()->vibrationSlider->value(), 0.f) << "vibration off";
  EXPECT_FLOAT_EQ(Settings()->soundSlider->value(), 1.f) << "sound on";
  // Placing a knob can run the same change handling as a drag, so opening must be shown not to
  // write back.
  EXPECT_EQ(game::GlobalClass::VibrationLevel, 0) << "opening changes no setting";
  EXPECT_EQ(game::GlobalClass::SoundVoulme, 1);
}

TEST_F(SettingsScreenTest, TappingASwitchRowFlipsItAndStoresItAtOnce) {
  Open();
  struct Case {
    const char* row;
    int* setting;
    // A pointer to member, so the slider is looked up on the live popup at each check.
    eng::Ref<eng::Slider> game::SettingsScreen::*slider;
    bool vibration;
  };
  for (Case c : {Case{game::SettingsScreen::kVibrationSwitch, &game::GlobalClass::VibrationLevel,
                      &game::SettingsScreen::vibrationSlider, true},
                 Case{game::SettingsScreen::kSoundSwitch, &game::GlobalClass::SoundVoulme,
                      &game::SettingsScreen::soundSlider, false}}) {
    SCOPED_TRACE(c.row);
    // Taken anew for each case: the vibration case leaves its setting at 0, and the sound case
    // then expects that 0 to survive its taps.
    const int other = c.vibration ? game::GlobalClass::SoundVoulme : game::GlobalClass::VibrationLevel;
    // Both switches start on after a fresh boot, so three taps give off, on, off.
    for (int expected : {0, 1, 0}) {
      ASSERT_TRUE(Click(c.row)) << "the row takes the tap";
      EXPECT_EQ(*c.setting, expected);
      EXPECT_FLOAT_EQ((Settings()->*c.slider)->value(), static_cast<float>(expected)) << "the knob follows";
      // No frame runs between the tap and this read, so the tap itself must have done the storing.
      EXPECT_EQ(c.vibration ? StoredVibration() : StoredSound(), expected) << "stored at once";
    }
    EXPECT_EQ(c.vibration ? game::GlobalClass::SoundVoulme : game::GlobalClass::VibrationLevel, other)
        << "the other switch is left alone";
  }
}

// The flip is "1 becomes 0, anything else becomes 1": 7 and -1 both end as 1, in the live value
// and in the store.
TEST_F(SettingsScreenTest, ATapTurnsAnyValueButOneOn) {
  Open();
  game::GlobalClass::SoundVoulme = 7;
  Settings()->OnSoundSliderClick();
  EXPECT_EQ(game::GlobalClass::SoundVoulme, 1);
  EXPECT_EQ(StoredSound(), 1);
  game::GlobalClass::VibrationLevel = -1;
  // Despite its name, this handler belongs to the vibration switch.
  Settings()->OnMusicSliderClick();
  EXPECT_EQ(game::GlobalClass::VibrationLevel, 1);
  EXPECT_EQ(StoredVibration(), 1);
}

TEST_F(SettingsScreenTest, DraggingAKnobStoresTheSwitch) {
  Open();
  game::GlobalClass::VibrationLevel = 1;
  game::GlobalClass::SoundVoulme = 1;
  eng::Slider& sound = *Settings()->soundSlider;
  eng::Rect r = eng::RectTransform::FrameOf(sound.transform()).ScreenRect();
  // Both points lie four pixels inside the frame at mid height, so the press lands on the slider
  // itself.
  eng::Vector2 right{r.xMax() - 4, r.center().y};
  eng::Vector2 left{r.xMin() + 4, r.center().y};
  // One pointer id throughout makes this a single gesture: press at the on end, slide, release at
  // the off end.
  eng::UIEventSystem::Get().PointerDown(1, right);
  eng::UIEventSystem::Get().PointerMove(1, left);
  eng::UIEventSystem::Get().PointerUp(1, left);
  EXPECT_FLOAT_EQ(sound.value(), 0.f) << "dragged to the off end";
  EXPECT_EQ(game::GlobalClass::SoundVoulme, 0);
  EXPECT_EQ(StoredSound(), 0);
  EXPECT_EQ(game::GlobalClass::VibrationLevel, 1) << "the other switch is left alone";
}

// The menu's music stops the moment the sound switch goes off, by a tap or a drag, and starts
// again the moment it comes back on.
TEST_F(SettingsScreenTest, TheMusicFollowsTheSoundSwitchAtOnce) {
  game::GlobalClass::SoundVoulme = 1;
  Open();
  eng::AudioSource& music = *game::AudioManager::Instance()->BgSource;
  ASSERT_TRUE(music.isPlaying()) << "the menu's music plays";
  ASSERT_TRUE(Click(game::SettingsScreen::kSoundSwitch));
  EXPECT_EQ(game::GlobalClass::SoundVoulme, 0);
  EXPECT_FALSE(music.isPlaying()) << "stopped by the tap itself";
  ASSERT_TRUE(Click(game::SettingsScreen::kSoundSwitch));
  EXPECT_TRUE(music.isPlaying()) << "back on at once";
  EXPECT_FLOAT_EQ(music.volume(), game::AudioManager::kMenuVolume);
  // The second tap left the sound on, so the silence checked next can come only from this change
  // of value.
  Settings()->soundSlider->SetValue(0);  // a drag to the off end
  EXPECT_FALSE(music.isPlaying());
}

TEST_F(SettingsScreenTest, EscapeClosesOnlyOnceThePopupAcceptsAndClearsThePopupFlag) {
  // Open() is not used because it returns only once the popup accepts, and the first Escape must
  // come before that.
  ASSERT_TRUE(Until([] { return Accepting(Menu()); }, 2));
  ASSERT_TRUE(Click("Settings"));
  eng::Keyboard::Tap(eng::Key::Escape);
  game->Frames(2);
  EXPECT_TRUE(Shown(Settings())) << "still settling: the key is not read yet";
  // This wait also shows that the early Escape was dropped, not kept: a delayed close would leave
  // no accepting popup to find.
  ASSERT_TRUE(Until([] { return Accepting(Settings()); }, 1));
  eng::Keyboard::Tap(eng::Key::Escape);
  game->Frames(2);
  EXPECT_FALSE(Shown(Settings()));
  EXPECT_FALSE(game::TouchScript::isPopupPresent);
  EXPECT_TRUE(Accepting(Menu())) << "the menu beneath carries on";
}

TEST_F(SettingsScreenTest, TheWebButtonsOpenTheirAddresses) {
  Open();
  const std::string maker = Settings()->makerSite;
  // Checked first, so that the final comparison is made against real web addresses.
  ASSERT_TRUE(game::WebLinks::IsWebAddress(game::GlobalClass::privacyPolicy)) << "the build sets the addresses";
  ASSERT_TRUE(game::WebLinks::IsWebAddress(game::GlobalClass::moreGamesAndroid));
  ASSERT_TRUE(game::WebLinks::IsWebAddress(maker));
  ASSERT_TRUE(Click("PrivacyPolicy"));
  ASSERT_TRUE(Click("More Games"));
  ASSERT_TRUE(Click("Velmor Logo"));
  // No layout shows a sponsor logo; the name is still routed like "More Games".
  Settings()->ButtonClick(eng::GameObject::Create("Sponsor Logo"));
  // Order and count both matter: four presses give four entries, the last repeating the second.
  EXPECT_EQ(opened, (std::vector<std::string>{game::GlobalClass::privacyPolicy, game::GlobalClass::moreGamesAndroid,
                                              maker, game::GlobalClass::moreGamesAndroid}));
  EXPECT_TRUE(Shown(Settings())) << "the popup stays open";
}

// Every slider knob of the game is round and stays within its row: the switches' knobs inside
// their pill, the turn slider's a little larger than its thin track, never a tall oval.
TEST_F(SettingsScreenTest, SliderKnobsAreRoundAndStayInTheirRows) {
  auto check = [this] {
    int knobs = 0;
    for (eng::Slider* s : engine().FindObjectsOfType<eng::Slider>()) {
      eng::Graphic* knob = s->targetGraphic();
      // Sliders of closed screens are skipped, which is why the counts below differ between the
      // menu and a level.
      if (!knob || !s->isActiveAndEnabled()) continue;
      ++knobs;
      const eng::Rect k = eng::RectTransform::FrameOf(knob->transform()).ScreenRect();
      const eng::Rect track = eng::RectTransform::FrameOf(s->transform()).ScreenRect();
      EXPECT_NEAR(k.width, k.height, 0.5f) << s->gameObject().name() << ": round, not stretched";
      // A track 50 pixels high allows a knob of up to 80.
      EXPECT_LE(k.height, track.height * 1.6f) << s->gameObject().name() << ": within its row";
      EXPECT_NEAR(k.center().y, track.center().y, 0.5f) << s->gameObject().name();
    }
    // The caller checks the count, so a loop that found no knob cannot pass.
    return knobs;
  };
  Open();
  game->Frames(2);
  EXPECT_EQ(check(), 2) << "the two switches";
  // A fresh boot closes the popup and brings back the accepting menu that PlayFromMenu() waits
  // for.
  Reboot();
  PlayFromMenu();
  game->Frames(2);
  EXPECT_EQ(check(), 1) << "the turn slider";
}

}  // namespace
}  // namespace screens_test
