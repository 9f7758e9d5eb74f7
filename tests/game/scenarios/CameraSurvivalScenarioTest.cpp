// One session in one process, walking every way a new level gets loaded: a continue granted then
// a win and "Next", a win then "Home" and "Play", a win then "Home" and the menu's level field with
// "GO", a win then "Next", a loss then "Retry". After a win the camera has ridden the level's
// helicopter; on every new level (and on the menu after "Home") the same game camera, with its
// sun, must still be the camera the world is drawn with, follow the runner, and keep the far
// distance its frame-rate rule gives. The reference bot does the winning; the test presses the
// buttons and loses the runs it means to lose.
#include "eng/render/Camera.h"
#include "eng/render/Light.h"
#include "game/bot/ReferenceBot.h"
#include "game/camera/FPSManager.h"
#include "game/screens/LoadingScreen.h"
#include "tests/game/scenarios/ScenarioGame.h"

namespace scenarios {
namespace {

struct CameraSurvivalScenario : ScenarioGame {
  static bool CoverUp() { return game::LoadingScreen::Instance() && game::LoadingScreen::Instance()->isContentShown(); }
  eng::Ref<game::CameraManager> camera;
  eng::Ref<eng::GameObject> sun;
  eng::Ref<game::LevelManager> lastLevel;
  eng::Ref<game::ReferenceBot> bot;

  void TearDown() override {
    StopBot();
    ScenarioGame::TearDown();
  }

  // A fresh bot for each run (it learns each level anew); it only steers, the test presses.
  void StartBot() {
    StopBot();
    auto& b =
        eng::GameObject::Create("Bot", &game->engine().scenes().PersistentScene()).AddComponent<game::ReferenceBot>();
    b.runsWanted = 1000;
    b.takeContinue = false;
    b.press = [](const std::string&) { return false; };
    bot = eng::Ref<game::ReferenceBot>(b);
  }
  void StopBot() {
    if (game::ReferenceBot* b = bot.get()) eng::DestroyImmediate(&b->gameObject());
    eng::VirtualAxes::Set("PlayerHorizontal", 0, "bot");
    eng::VirtualAxes::Set("PlayerVertical", 0, "bot");
  }
  // The bot plays the run from where it stands to the helicopter; true at the win's screen.
  bool BotWins() {
    StartBot();
    const bool over = Until([] { return GameOverShown(true) || GameOverShown(false); }, Seconds(120));
    StopBot();
    return over && GameOverShown(true);
  }
  // Grabs her, draws a chaser and waits to be caught; true once the continue offer shows.
  bool CaughtAfterTheGrab() {
    if (!GrabHer()) return false;
    DrawAChaser();
    return Until([] { return Player()->isCrashed; }, Seconds(8)) && Until([] { return OfferShown(); }, Seconds(2.1f));
  }

  // The camera the boot made: the one the world is drawn with, a root among the objects that
  // survive loads, its sun still riding it, its far distance the frame-rate rule's.
  void ExpectTheBootCamera(const std::string& when) {
    SCOPED_TRACE(when);
    game::CameraManager* cm = Camera();
    ASSERT_TRUE(cm) << "a game camera";
    EXPECT_EQ(cm, camera.get()) << "the boot's own";
    eng::Camera* main = eng::Camera::main();
    ASSERT_TRUE(main) << "a camera to draw the world with";
    EXPECT_EQ(&main->gameObject(), &cm->gameObject());
    EXPECT_EQ(cm->gameObject().scene(), &game->engine().scenes().PersistentScene()) << "it survives the next load";
    EXPECT_EQ(cm->transform().parent(), nullptr);
    ASSERT_TRUE(sun.get());
    EXPECT_EQ(sun->transform().parent(), &cm->transform());
    EXPECT_TRUE(sun->GetComponent<eng::Light>() && sun->GetComponent<eng::Light>()->isActiveAndEnabled());
    game::FPSManager* fps = cm->gameObject().GetComponent<game::FPSManager>();
    ASSERT_TRUE(fps);
    EXPECT_EQ(fps->_targetCam.get(), main) << "the rule drives the camera that draws";
    // Headless frames are 1/60 s: 60 a second, measured every half second, is the rule's 400.
    EXPECT_NEAR(fps->m_CurrentFps, 60, 2);
    EXPECT_FLOAT_EQ(fps->targetFarclip, fps->FarClipFor(fps->m_CurrentFps));
    EXPECT_NEAR(main->farClipPlane(), fps->FarClipFor(60), 1.f) << "long after the boot it has glided there";
  }
  // A level loaded afresh and started: the camera follows the new runner as he moves.
  void ExpectANewLevelFollowed(const std::string& when) {
    SCOPED_TRACE(when);
    ASSERT_TRUE(Until(
        [] {
          game::PlayerControl* p = Player();
          return p && p->gameObject().activeInHierarchy() && Accepting(Play());
        },
        Seconds(6)))
        << "the level starts";
    EXPECT_FALSE(lastLevel.get()) << "the level before is gone";
    EXPECT_TRUE(Level());
    lastLevel = eng::Ref<game::LevelManager>(Level());
    ExpectTheBootCamera(when);
    game::CameraManager* cm = Camera();
    if (!cm) return;
    EXPECT_TRUE(cm->isFollowEnabled);
    EXPECT_EQ(cm->followTrans.get(), &Player()->transform());
    const eng::Vector3 start = Player()->transform().position();
    const bool moved = Follow(
        {start + eng::Vector3{0, 0, 3}}, [&] { return FlatDistance(Player()->transform().position(), start) > 2; },
        Seconds(3));
    EXPECT_TRUE(moved) << "he runs";
    Frames(1);
    EXPECT_NEAR((cm->transform().position() - (Player()->transform().position() + cm->followOffset)).Magnitude(), 0,
                0.05f)
        << "the camera follows him";
  }
};

TEST_F(CameraSurvivalScenario, TheCameraSurvivesEveryWayToANewLevel) {
  camera = eng::Ref<game::CameraManager>(Camera());
  ASSERT_TRUE(camera.get());
  eng::Transform* sunTrans = camera->transform().Find("Sun");
  ASSERT_TRUE(sunTrans);
  sun = eng::Ref<eng::GameObject>(sunTrans->gameObject());
  // The first half second glides toward 0 until the first measurement; a few seconds settle it.
  Frames(Seconds(6));
  ExpectTheBootCamera("the boot's menu");

  // Level 1: caught after the grab, a continue granted, then the win and "Next".
  lastLevel = eng::Ref<game::LevelManager>(Level());
  ASSERT_TRUE(PlayLevel(1));
  ASSERT_TRUE(CaughtAfterTheGrab()) << "caught on level 1";
  eng::Ads::SetAnswer(eng::AdAnswer::Grant);
  ASSERT_TRUE(Click("Reward"));
  ASSERT_TRUE(Until([] { return !Player()->isCrashed; }, Seconds(2))) << "the continue revives him";
  ASSERT_TRUE(BotWins()) << "level 1 won after the continue";
  EXPECT_TRUE(camera->isHeliCamEnabled) << "the win's view rides the helicopter";
  ASSERT_TRUE(Until([] { return Accepting(Over()); }, Seconds(2)));
  ASSERT_TRUE(Click("Next"));
  ExpectANewLevelFollowed("a continue granted, a win, then Next");
  EXPECT_EQ(game->ActiveSceneName(), "Level 2");

  // Level 2: the win, "Home", the menu's view, then "Play" on the stored level.
  ASSERT_TRUE(BotWins()) << "level 2 won";
  ASSERT_TRUE(Until([] { return Accepting(Over()); }, Seconds(2)));
  ASSERT_TRUE(Click("Home"));
  ASSERT_TRUE(Until(
      [&] { return Accepting(Menu()) && Level() && Level()->isReady && Level() != lastLevel.get() && !CoverUp(); },
      Seconds(5)));
  EXPECT_EQ(game->ActiveSceneName(), "Level 3");
  ExpectTheBootCamera("the menu after a win and Home");
  EXPECT_LT((camera->transform().position() - Menu()->menuCamPos->position()).Magnitude(), 1e-3f)
      << "at the menu's view";
  ASSERT_TRUE(Click("Play"));
  ExpectANewLevelFollowed("a win, Home, then Play");

  // Level 3: the win, "Home", then level 1 from the menu's field and "GO".
  ASSERT_TRUE(BotWins()) << "level 3 won";
  ASSERT_TRUE(Until([] { return Accepting(Over()); }, Seconds(2)));
  ASSERT_TRUE(Click("Home"));
  ASSERT_TRUE(Until(
      [&] { return Accepting(Menu()) && Level() && Level()->isReady && Level() != lastLevel.get() && !CoverUp(); },
      Seconds(5)));
  lastLevel = eng::Ref<game::LevelManager>(Level());
  Menu()->levelInput->SetText("1");
  ASSERT_TRUE(Click("LoadLevel"));
  ASSERT_TRUE(Until([&] { return game->ActiveSceneName() == "Level 1" && Level() && Level()->isReady; }, Seconds(5)));
  ExpectTheBootCamera("the menu after the level field and GO");
  ASSERT_TRUE(Until([] { return Accepting(Menu()); }, Seconds(2)));
  ASSERT_TRUE(Click("Play"));
  ExpectANewLevelFollowed("a win, Home, the level field and GO, then Play");

  // Level 1 again: the win and "Next".
  ASSERT_TRUE(BotWins()) << "level 1 won again";
  ASSERT_TRUE(Until([] { return Accepting(Over()); }, Seconds(2)));
  ASSERT_TRUE(Click("Next"));
  ExpectANewLevelFollowed("a win, then Next");
  const std::string level = game->ActiveSceneName();

  // The same level lost (the video closed unwatched), then "Retry".
  ASSERT_TRUE(CaughtAfterTheGrab()) << "caught on " << level;
  eng::Ads::SetAnswer(eng::AdAnswer::Close);
  ASSERT_TRUE(Click("Reward"));
  ASSERT_TRUE(Until([] { return Accepting(Over()) && GameOverShown(false); }, Seconds(3))) << "the loss";
  ASSERT_TRUE(Click("Retry"));
  ExpectANewLevelFollowed("a loss, then Retry");
  EXPECT_EQ(game->ActiveSceneName(), level);
}

}  // namespace
}  // namespace scenarios
