// The cross-promotion screen in the real game: its own buttons ("Exit" quits), and the promotion
// client's panel that its featured tile opens: hidden at the start, the scene texts and the
// developer page while nothing was fetched, its "Back" and Escape closing the panel but not the
// screen, and a promotion fetched from a loopback service shown in it.
// needs: sockets
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eng/core/Log.h"
#include "eng/input/Keyboard.h"
#include "eng/ui/RawImage.h"
#include "eng/ui/RectTransform.h"
#include "eng/ui/Text.h"
#include "game/flow/GlobalClass.h"
#include "game/screens/CrossPromotionScreen.h"
#include "game/services/CrossPromotion.h"
#include "game/services/WebLinks.h"
#include "tests/engine/web/LoopbackServer.h"
#include "tests/game/screens/ScreensGame.h"

namespace screens_test {
namespace {

// Exercises two objects that share one display: CrossPromotionScreen with its own buttons, and the
// CrossPromotion client whose panel opens over it from the "FeaturedGame" tile. Addresses that
// either one opens land in `opened` in click order, so a test can tell the maker's site, the
// developer page and a fetched game's page apart. The panel is tried first with nothing fetched,
// then with a promotion served by a local server, whose routes and base addresses must be in place
// before GetPromo starts.
struct CrossPromotionScreenTest : ScreensGame {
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
    // Removed first because the opener writes into this fixture's `opened`.
    game::WebLinks::SetOpener(nullptr);
    log.reset();
    ScreensGame::TearDown();
  }

  static game::CrossPromotionScreen* Screen() { return game::CrossPromotionScreen::Instance(); }
  static game::CrossPromotion& Promo() { return *game::CrossPromotion::Instance(); }
  // The flag alone could be set while a parent object is inactive, so the panel counts as shown
  // only when it is also active in the hierarchy.
  static bool PanelShown() { return Promo().isPromoShown && Promo().parentObject->activeInHierarchy(); }
  // A finger's tap at the centre of the element.
  static void Tap(eng::Transform& element) {
    // Goes by position instead of by name, which reaches a button whose name is shared with
    // another. Down and up carry the same pointer id, so they form one tap.
    eng::Vector2 at = eng::RectTransform::FrameOf(element).ScreenRect().center();
    eng::UIEventSystem::Get().PointerDown(1, at);
    eng::UIEventSystem::Get().PointerUp(1, at);
  }
  void Open() {
    ASSERT_TRUE(Until([] { return Accepting(Menu()); }, 2));
    Screen()->InitScreen();
    ASSERT_TRUE(Until([] { return Accepting(Screen()); }, 1)) << "the screen settles and accepts";
  }
};

TEST_F(CrossPromotionScreenTest, ItsButtons) {
  Open();
  ASSERT_TRUE(Click("Install"));
  EXPECT_TRUE(log->Contains("Install Selected"));
  ASSERT_TRUE(Click("More Games"));
  ASSERT_TRUE(Click("Velmor Logo"));
  // Passed straight to the handler on a newly made object, which shows that the handler goes by
  // the object's name. It comes third, hence the second moreGamesAndroid in the expected list.
  Screen()->ButtonClick(eng::GameObject::Create("Sponsor Logo"));
  EXPECT_EQ(opened, (std::vector<std::string>{game::GlobalClass::moreGamesAndroid, Screen()->makerSite,
                                              game::GlobalClass::moreGamesAndroid}));
  EXPECT_TRUE(Shown(Screen()));
  // Checked before "Exit", so that the quit request below can come from that button alone.
  EXPECT_FALSE(engine().QuitRequested());

  ASSERT_TRUE(Click("Exit"));
  EXPECT_TRUE(log->Contains("Exit Selected"));
  EXPECT_TRUE(engine().QuitRequested()) << "the program's loop ends and runs its quit steps";

  // Quitting is only requested at this point; the game is still up and the screen still answers
  // its buttons.
  ASSERT_TRUE(Click("Back"));
  EXPECT_FALSE(Shown(Screen())) << "an immediate exit";
}

TEST_F(CrossPromotionScreenTest, ThePanelOfflineOpensOverTheScreenAndClosesAlone) {
  EXPECT_TRUE(Promo().baseURL.empty()) << "a test boot reaches no service";
  Open();
  EXPECT_FALSE(PanelShown()) << "hidden from the start";
  // Taken before the panel opens, to compare with what it shows afterwards.
  const std::string sceneTitle = Promo().txtGameName->text();
  ASSERT_TRUE(Click("FeaturedGame"));
  ASSERT_TRUE(PanelShown());
  EXPECT_EQ(Promo().txtGameName->text(), sceneTitle) << "nothing fetched: the scene texts stay";
  // Asks the event system directly, because its result tells a covered button from a missing one.
  EXPECT_EQ(eng::UIEventSystem::Get().ClickButton("Install"), eng::UIClickResult::Blocked)
      << "the panel lies over the screen";
  ASSERT_TRUE(Click("PlayNow"));
  EXPECT_EQ(opened, std::vector<std::string>{game::GlobalClass::moreGamesAndroid}) << "the developer page";

  struct Case {
    const char* how;
  };
  for (Case c : {Case{"its Back button"}, Case{"Escape"}}) {
    SCOPED_TRACE(c.how);
    // The first pass finds the panel still open from the checks above; the second has to reopen
    // it, since the first closed it.
    if (!PanelShown()) {
      ASSERT_TRUE(Click("FeaturedGame"));
    }
    // The screen's "Back" comes first among the buttons of that name: the panel's is tapped where
    // it lies.
    if (std::string(c.how) == "Escape") {
      eng::Keyboard::Tap(eng::Key::Escape);
      game->Frames(1);
    } else {
      Tap(*Promo().parentObject->transform().Find("PromoCard/Back"));
    }
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(Accepting(Screen())) << "the screen stays open";
  }
  // Clicks on the hidden panel do nothing.
  Promo().ButtonClick(eng::GameObject::Create("PlayNow"));
  // The one address is from the "PlayNow" click made while the panel was open; the call on the
  // hidden panel added none.
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(CrossPromotionScreenTest, AFetchedPromotionFillsThePanel) {
  web_test::LoopbackServer server;
  ASSERT_TRUE(server.running());
  // The client asks for the promotion under the app's own identifier, so the route has to end with
  // it.
  const std::string id = engine().app().identifier();
  server.Route(
      "/api/v1/getpromo/" + id,
      web_test::Reply{
          200,
          R"({"title":"Sky Racer","desc":"Race the clouds","game_url":"https://play.example.org/sky","image":"sky.png"})",
          {},
          false,
          false});
  // The path ends in the "image" value of the reply above; with another name the picture request
  // would find no route.
  server.Route("/upload/sky.png", web_test::Reply{200,
                                                  web_test::MakePng(8, 4,
                                                                    [](int, int) {
                                                                      // One flat colour is enough, as only the picture's
                                                                      // width is checked.
                                                                      return eng::Color32{10, 20, 30, 255};
                                                                    }),
                                                  {},
                                                  false,
                                                  false});
  Promo().baseURL = server.Base() + game::CrossPromotion::kPromoPath;
  Promo().imageURL = server.Base() + game::CrossPromotion::kImagePath;
  // Started by hand once both addresses are set: the boot left baseURL empty and fetched nothing.
  Promo().StartCoroutine(Promo().GetPromo());
  // The title is the signal for the whole promotion: the picture is checked right after it without
  // a further wait, so the panel's text must not change before the texture is in place.
  ASSERT_TRUE(Until([] { return Promo().txtGameName->text() == "Sky Racer"; }, 5))
      << "the reply and the picture arrive";
  EXPECT_EQ(Promo().txtGameDescription->text(), "Race the clouds");
  ASSERT_TRUE(Promo().gameImage->texture());
  EXPECT_EQ(Promo().gameImage->texture()->width(), 8);

  Open();
  ASSERT_TRUE(Click("FeaturedGame"));
  ASSERT_TRUE(Click("PlayNow"));
  // The reply's game_url takes the place of the developer page that "PlayNow" opens when nothing
  // was fetched.
  EXPECT_EQ(opened, std::vector<std::string>{"https://play.example.org/sky"});
}

}  // namespace
}  // namespace screens_test
