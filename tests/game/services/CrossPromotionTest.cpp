// The cross-promotion client against a loopback promotion service: a full promotion, each way the
// reply or the picture can fail and what the panel then shows and opens, the panel's buttons and
// Escape, the tagged log and its switch, and the fetch ending with its component.
// needs: sockets
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/input/Keyboard.h"
#include "eng/ui/RawImage.h"
#include "eng/ui/Text.h"
#include "eng/web/WebSystem.h"
#include "game/services/CrossPromotion.h"
#include "game/services/WebLinks.h"
#include "tests/engine/web/LoopbackServer.h"

using namespace game;
using web_test::Reply;

namespace {

// Runs the promotion component against a local HTTP server and checks what the panel shows, what
// is logged and which address its button opens. A test routes the replies, calls Create to build
// the scene and start the fetch, and pumps frames with Settle until no request is running. The
// fetch has two steps: the first reply brings the texts, the link and the picture's name, and the
// second brings the picture. The link counts after the first step, the texts and picture only
// after the second. PlayNow returns the opened address, which tells whether the reply's link or
// the developer page is in force.
constexpr const char* kIdentifier = "com.test.promo";
constexpr const char* kPromoPath = "/api/v1/getpromo/com.test.promo";
constexpr const char* kDeveloperPage = "https://play.example.org/store/apps/dev?id=Maker";
// Written into the texts before the fetch, so that an untouched panel can be told from a filled
// one.
constexpr const char* kSceneTitle = "scene title";
constexpr const char* kSceneDesc = "scene description";

// The default name holds both a slash and a space: the request must keep the slash and encode the
// space, giving "pics/promo%201.png".
std::string GoodReply(const std::string& image = "pics/promo 1.png") {
  return R"({"title":"Sky Racer","desc":"Race the clouds","game_url":"https://play.example.org/sky","image":")" +
         image + R"("})";
}

Reply Ok(std::string body) { return Reply{200, std::move(body), {}, false, false}; }

std::string Picture() {
  return web_test::MakePng(8, 4, [](int, int) { return eng::Color32{10, 20, 30, 255}; });
}

// The component on "Services", its panel as a root of its own holding the two texts and the
// picture, and the buttons the panel's clicks come from. Opened addresses are written down.
struct CrossPromotionTest : ::testing::Test {
  eng::Engine engine;
  web_test::LoopbackServer server;
  std::unique_ptr<eng::LogCapture> log;
  std::vector<std::string> opened;
  CrossPromotion* promo = nullptr;
  eng::GameObject* panel = nullptr;
  eng::Text* title = nullptr;
  eng::Text* desc = nullptr;
  eng::RawImage* picture = nullptr;

  void SetUp() override {
    // A fatal failure here skips the test's body, though TearDown still runs.
    ASSERT_TRUE(server.running());
    eng::Log::SetEcho(false);
    log = std::make_unique<eng::LogCapture>();
    // Replaces the real opener, so no browser starts. It captures this fixture, which is why
    // TearDown removes it.
    WebLinks::SetOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    engine.scenes().Register("Boot", [](eng::Scene&) {});
    engine.scenes().LoadScene("Boot");
    engine.Frame();
    UseService(server.Base() + "/");  // a trailing '/' on the setting is harmless
  }
  void TearDown() override {
    WebLinks::SetOpener(nullptr);
    log.reset();
    eng::Log::SetEcho(true);
  }

  // Replaces the application and its settings, so a test that needs another address or identifier
  // calls it again before Create, whose frame starts the fetch.
  void UseService(const std::string& base, const std::string& identifier = kIdentifier) {
    eng::BuildSettings build;
    build.Set(CrossPromotion::kServiceSetting, base);
    build.Set(CrossPromotion::kDeveloperPageSetting, kDeveloperPage);
    engine.SetApplication(std::make_unique<eng::Application>(identifier, "", build));
    eng::WebLimits limits;
    limits.connectTimeoutMs = 2000;
    limits.timeoutMs = 3000;
    // Small limits keep the oversize cases cheap: a body of over 64 KiB passes 16384 bytes, and a
    // picture 65 pixels wide passes 64.
    limits.maxBodyBytes = 16 * 1024;
    limits.maxImageDimension = 64;
    eng::WebSystem::Current().SetDefaultLimits(limits);
  }

  // Builds the scene; the first frame starts the fetch.
  void Create(bool logging = true) {
    panel = &eng::GameObject::Create("PromoPanel");
    title = &eng::GameObject::Create("GameName", panel->transform()).AddComponent<eng::Text>();
    desc = &eng::GameObject::Create("GameDesc", panel->transform()).AddComponent<eng::Text>();
    picture = &eng::GameObject::Create("GameImage", panel->transform()).AddComponent<eng::RawImage>();
    title->SetText(kSceneTitle);
    desc->SetText(kSceneDesc);
    promo = &eng::GameObject::Create("Services").AddComponent<CrossPromotion>();
    EXPECT_TRUE(promo->isPromoShown) << "shown until the component starts";
    // These fields are set between adding the component and the first frame, because that frame
    // starts the component, which then hides the panel and begins the fetch.
    promo->isLogEnabled = logging;
    promo->txtGameName = title;
    promo->txtGameDescription = desc;
    promo->gameImage = picture;
    promo->parentObject = panel;
    engine.Frame();
  }
  // Runs frames until neither request is running any more.
  void Settle() {
    // A fatal failure in a helper leaves only the helper, so the calling test goes on to its own
    // checks.
    ASSERT_TRUE(web_test::PumpUntil(engine, [] { return eng::WebSystem::Current().activeCount() == 0; }))
        << "the promotion fetch never ended";
  }
  void Click(const char* name) {
    // The component tells buttons apart by the object's name, so a bare object with that name
    // stands in for the real button.
    eng::GameObject& b = eng::GameObject::Create(name);
    promo->ButtonClick(b);
    eng::Destroy(&b);
  }
  bool PanelShown() const { return promo->isPromoShown && panel->activeSelf(); }
  void ExpectNothingShown(const std::string& why) {
    EXPECT_EQ(title->text(), kSceneTitle) << why;
    EXPECT_EQ(desc->text(), kSceneDesc) << why;
    EXPECT_FALSE(picture->texture()) << why;
  }
  // "PlayNow" on the shown panel; returns what it opened.
  std::vector<std::string> PlayNow() {
    // Cleared so that the result holds this click's address alone. The panel has to be shown for
    // the click to count, and is hidden again so that later checks find it closed.
    opened.clear();
    promo->ShowCrossPromo();
    Click("PlayNow");
    promo->HideCrossPromo();
    return opened;
  }
};

using Opened = std::vector<std::string>;

TEST_F(CrossPromotionTest, FullPromotionFillsThePanel) {
  server.Route(kPromoPath, Ok(GoodReply()));
  server.Route("/upload/pics/promo%201.png", Ok(Picture()));
  Create();
  EXPECT_FALSE(PanelShown()) << "the panel hides when the component starts";
  Settle();

  // Compares the whole list, so an extra, repeated or reordered request would fail as well.
  EXPECT_EQ(server.Requests(), (std::vector<std::string>{kPromoPath, "/upload/pics/promo%201.png"}));
  EXPECT_EQ(title->text(), "Sky Racer");
  EXPECT_EQ(desc->text(), "Race the clouds");
  ASSERT_TRUE(picture->texture());
  EXPECT_EQ(picture->texture()->width(), 8);
  EXPECT_EQ(picture->texture()->GetPixel(0, 0), (eng::Color32{10, 20, 30, 255}));
  EXPECT_FALSE(PanelShown()) << "a fetched promotion does not open the panel";
  EXPECT_EQ(PlayNow(), Opened{"https://play.example.org/sky"});
  EXPECT_TRUE(log->Contains(std::string("CrossPromo : ") + kIdentifier));
  EXPECT_TRUE(log->Contains("CrossPromo : " + GoodReply())) << "the reply is logged";
}

TEST_F(CrossPromotionTest, ReplyLinkIsInEffectBeforeThePictureArrives) {
  server.Route(kPromoPath, Ok(GoodReply("slow.png")));
  // The server takes this request but holds back its answer, which keeps the fetch between its two
  // steps.
  server.Route("/upload/slow.png", Reply{200, "", {}, true, false});
  Create();
  // The picture's name is known only from the first reply, so a second request proves that the
  // reply has been read.
  ASSERT_TRUE(web_test::PumpUntil(engine, [&] { return server.RequestCount() == 2; }));
  engine.Frame();
  EXPECT_EQ(PlayNow(), Opened{"https://play.example.org/sky"});
  ExpectNothingShown("title and description wait for the picture");
}

// Each failure of the first request: logged with the tag, the scene texts stay, no picture is
// asked for, and "PlayNow" still opens the developer page.
TEST_F(CrossPromotionTest, FailedReplyChangesNothing) {
  struct Case {
    const char* name;
    Reply reply;
    const char* logged;  // part of the tagged line that tells why
  };
  // The bodies are chosen so that one rule at a time refuses them. The server error carries a
  // valid promotion, so only its status counts against it. The huge body is 65536 spaces before
  // valid JSON, which a parser would accept, so only the size limit can stop it.
  std::vector<Case> cases = {
      {"server error", Reply{500, GoodReply(), {}, false, false}, "CrossPromo : HTTP/1.1 500 Internal Server Error"},
      {"malformed body", Ok("{\"title\": \"Sky"), "CrossPromo : the promotion reply is not a JSON object"},
      {"not an object", Ok("[\"title\"]"), "CrossPromo : the promotion reply is not a JSON object"},
      {"huge body", Ok(std::string(64 * 1024, ' ') + GoodReply()), "CrossPromo : reply larger than 16384 bytes"},
      {"never answers", Reply{200, "", {}, true, false}, "timed out"},
  };
  // A picture name that would reach another path of the service is a bad reply too.
  constexpr const char* kLeaves = "CrossPromo : the promotion reply's image name leaves the picture folder";
  // The names cover parent steps, a leading slash, encoded dots in either case, a query and a
  // fragment. In "pics/../../admin" the first parent step only undoes "pics", and the second
  // leaves the folder.
  for (const char* image : {"../api/v1/getpromo/other.app", "pics/../../admin", "/etc/passwd", "%2e%2e/%2E%2E/admin",
                            "p.png?user=1", "p.png#x"})
    cases.push_back({image, Ok(GoodReply(image)), kLeaves});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Route(kPromoPath, c.reply);
    eng::WebLimits limits = eng::WebSystem::Current().defaultLimits();
    // Shortened from 3000 ms so that the case that never answers ends quickly; it is set before
    // Create because the fetch starts there.
    limits.timeoutMs = 300;
    eng::WebSystem::Current().SetDefaultLimits(limits);
    // The server's count runs on through all the cases, so each one checks the difference.
    const int before = server.RequestCount();
    log->Clear();
    Create();
    Settle();
    EXPECT_EQ(server.RequestCount(), before + 1) << "no picture is asked for";
    EXPECT_TRUE(log->ContainsSubstring(c.logged)) << "expected a line with \"" << c.logged << "\"";
    ExpectNothingShown(c.name);
    EXPECT_EQ(PlayNow(), Opened{kDeveloperPage});
    // The panel is a root of its own and does not go with the component's object, so both are
    // destroyed. The frame after that lets this finish before the next case builds its scene.
    eng::Destroy(&promo->gameObject());
    eng::Destroy(panel);
    engine.Frame();
  }
}

TEST_F(CrossPromotionTest, RefusedConnectionChangesNothing) {
  web_test::RefusingPort refusing;
  UseService(refusing.Base());
  Create();
  Settle();
  // Must be fatal, as the next line reads the second record.
  ASSERT_EQ(log->Records().size(), 2u) << "the identifier, then the connection error";
  // Checks only that the line starts with the tag, leaving the wording of the connection error
  // open.
  EXPECT_EQ(log->Records()[1].text.rfind("CrossPromo : ", 0), 0u) << log->Records()[1].text;
  ExpectNothingShown("refused");
  EXPECT_EQ(PlayNow(), Opened{kDeveloperPage});
}

// The reply arrived and the picture request failed: its link counts, its texts are not shown.
// A picture that arrives but does not decode still counts as a reply: no picture, but the title
// and description are shown.
TEST_F(CrossPromotionTest, APictureThatFailsOrDoesNotDecode) {
  struct Case {
    Reply pictureReply;
    const char* logged;
    bool textsShown;
  };
  // The first two pictures arrive with status 200 and fail only afterwards, when they are decoded
  // or measured, so the fetch counts as complete and the texts appear. The 404 fails the request
  // itself, so they do not.
  const Case cases[] = {
      {Ok("<html>not a picture</html>"), "CrossPromo : picture not usable: not a PNG or JPEG image", true},
      {Ok(web_test::MakePng(65, 1, [](int, int) { return eng::Color32{}; })), "more than 64 pixels", true},
      {Reply{404, "", {}, false, false}, "CrossPromo : HTTP/1.1 404 Not Found", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    server.Route(kPromoPath, Ok(GoodReply("p.png")));
    server.Route("/upload/p.png", c.pictureReply);
    log->Clear();
    Create();
    Settle();
    EXPECT_TRUE(log->ContainsSubstring(c.logged));
    EXPECT_FALSE(picture->texture()) << "no picture to show";
    if (c.textsShown) {
      EXPECT_EQ(title->text(), "Sky Racer") << "a reply all the same";
      EXPECT_EQ(desc->text(), "Race the clouds");
    } else {
      ExpectNothingShown("the picture request failed");
    }
    // The component's own fields are filled from the first reply, even in the case where the
    // panel's texts stay as they were.
    EXPECT_EQ(promo->gameName, "Sky Racer") << "the reply itself was taken";
    EXPECT_EQ(PlayNow(), Opened{"https://play.example.org/sky"});
    eng::Destroy(&promo->gameObject());
    eng::Destroy(panel);
    engine.Frame();
  }
}

TEST_F(CrossPromotionTest, MissingMembersAreEmptyAndNoImageAsksThePictureBase) {
  // The description is a number and is shown as "7". With no "image" member the name is empty, so
  // the picture request goes to the bare folder "/upload/".
  server.Route(kPromoPath, Ok(R"({"title":"Only Title","desc":7})"));
  server.Route("/upload/", Ok(Picture()));
  Create();
  Settle();
  EXPECT_EQ(server.Requests().back(), "/upload/");
  EXPECT_EQ(title->text(), "Only Title");
  EXPECT_EQ(desc->text(), "7") << "members are read as text";
  EXPECT_TRUE(promo->gameLink.empty()) << "a reply without \"game_url\" leaves no link";
}

TEST_F(CrossPromotionTest, IdentifierIsEncodedIntoOnePathSegment) {
  // The identifier's slash must become %2F, or it would split the path into two segments. The
  // address has no trailing slash here, unlike in SetUp, and leads to the same paths.
  UseService(server.Base(), "com.test/promo x");
  server.Route("/api/v1/getpromo/com.test%2Fpromo%20x", Ok(GoodReply()));
  server.Route("/upload/pics/promo%201.png", Ok(Picture()));
  Create();
  Settle();
  EXPECT_EQ(server.Requests().front(), "/api/v1/getpromo/com.test%2Fpromo%20x");
  EXPECT_EQ(title->text(), "Sky Racer");
}

TEST_F(CrossPromotionTest, LoggingOffWritesNothingEvenOnFailure) {
  server.Route(kPromoPath, Reply{500, "", {}, false, false});
  Create(/*logging=*/false);
  Settle();
  promo->ShowCrossPromo();
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log->Records().empty()) << "first line: " << log->Records().front().text;
}

TEST_F(CrossPromotionTest, PanelButtonsAndEscape) {
  server.Route(kPromoPath, Reply{503, "", {}, false, false});
  Create();
  Settle();

  // Hidden: nothing reacts.
  Click("PlayNow");
  Click("Back");
  // A tap is only seen by the component during a frame, so each one is followed by a frame before
  // the panel is checked.
  eng::Keyboard::Tap(eng::Key::Escape);
  engine.Frame();
  EXPECT_TRUE(opened.empty()) << "PlayNow on a hidden panel opened " << opened.front();
  EXPECT_FALSE(PanelShown());

  promo->ShowCrossPromo();
  EXPECT_TRUE(PanelShown());
  EXPECT_TRUE(log->Contains("CrossPromo : call in show cross promo"));
  Click("Install");
  EXPECT_TRUE(PanelShown()) << "other names do nothing";
  eng::Keyboard::Tap(eng::Key::Escape);
  engine.Frame();
  EXPECT_FALSE(PanelShown()) << "Escape hides the panel";

  promo->ShowCrossPromo();
  Click("Back");
  EXPECT_FALSE(PanelShown()) << "Back hides the panel";
  EXPECT_TRUE(opened.empty());
}

TEST_F(CrossPromotionTest, NoServiceAddressFetchesNothing) {
  UseService("");
  Create();
  // Create has already run the frame that would start a fetch; one more shows that nothing begins
  // late either.
  engine.Frame();
  EXPECT_EQ(eng::WebSystem::Current().activeCount(), 0);
  EXPECT_EQ(server.RequestCount(), 0);
  EXPECT_EQ(PlayNow(), Opened{kDeveloperPage});
}

TEST_F(CrossPromotionTest, DestroyedComponentDropsItsRequest) {
  server.Route(kPromoPath, Reply{200, "", {}, true, false});
  Create();
  // Waits until the server holds the request, so that a transfer is really running when the
  // component goes.
  ASSERT_TRUE(web_test::PumpUntil(engine, [&] { return server.RequestCount() == 1; }));
  EXPECT_EQ(eng::WebSystem::Current().activeCount(), 1);
  eng::Destroy(&promo->gameObject());
  // The server never answers and the time limit is 3000 ms, so only the destruction can bring the
  // count to zero within these two frames.
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(eng::WebSystem::Current().activeCount(), 0) << "the transfer ends with its routine";
  ExpectNothingShown("destroyed");
}

}  // namespace
