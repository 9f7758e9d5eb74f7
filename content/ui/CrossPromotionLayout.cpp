// The promotion screen: a card with the maker's featured game tile, "Install", "More Games", the
// maker's logo button, "Exit" and "Back"; over it, hidden until the tile is tapped, the promotion
// client's panel with the fetched picture, title and description, "PlayNow" and its own "Back".
//
// The client sits on the screen object, which stays active when the screen hides, so its fetch
// and its Escape check keep running. The panel's buttons go to the client only: its "Back" closes
// the panel, not the screen.
#include "content/ui/ScreenLayouts.h"
#include "content/ui/UiKit.h"
#include "eng/core/Application.h"
#include "eng/core/Engine.h"
#include "eng/ui/RawImage.h"
#include "game/screens/CrossPromotionScreen.h"
#include "game/services/CrossPromotion.h"

namespace content::ui {
namespace {

using namespace palette;

template <class F>
void OnClick(eng::Button& button, eng::Ref<game::CrossPromotion> promo, F step) {
  eng::Ref<eng::GameObject> self(button.gameObject());
  button.onClick.AddListener([promo, self, step] {
    game::CrossPromotion* p = promo.get();
    eng::GameObject* b = self.get();
    if (p && b) step(*p, *b);
  });
}

// The client's panel: a dimmed layer over the screen with the promoted game's card.
eng::GameObject& PromoPanel(eng::Transform& content, game::CrossPromotion& promo) {
  eng::Image& dim = Backdrop("PromoPanel", content, {0.03f, 0.05f, 0.14f, 0.70f});
  eng::Transform& d = dim.transform();
  eng::RectTransform& card = Element("PromoCard", d, {kCenter, {0, 20}, {860, 1320}});
  eng::Transform& c = card.transform();
  Panel("PromoCardPanel", c, {kCenter, {0, 0}, {820, 1260}}, kCream, 70, true);
  Panel("PromoFrame", c, {kCenter, {0, 300}, {700, 520}}, kNavy, 40);
  eng::RawImage& picture =
      Element("PromoPicture", c, {kCenter, {0, 300}, {660, 480}}).gameObject().AddComponent<eng::RawImage>();
  // Stripes until the picture arrives; the picture is drawn untinted.
  picture.SetTexture(Stripes({0.80f, 0.86f, 1, 1}, {0.90f, 0.93f, 1, 1}));
  picture.SetColor(kWhite);
  picture.SetRaycastTarget(false);
  eng::Text& title = Label("PromoTitle", c, {kCenter, {0, -30}, {740, 110}}, "VELMOR GAMES", 72, kInk);
  eng::Text& desc =
      Label("PromoDescription", c, {kCenter, {0, -170}, {720, 160}},
            "More fast, funny games from the makers of Brackwin.", 46, kInk, eng::TextAnchor::MiddleCenter, false);
  const Icon play = Icon::Play, back = Icon::Back;
  eng::Button& playNow = RaisedButton("PlayNow", c, {kCenter, {0, -370}, {600, 170}}, kGreen, "PLAY NOW", 72, &play);
  eng::Button& close = RaisedButton("Back", c, {kCenter, {0, -540}, {420, 130}}, kOrange, "BACK", 60, &back);

  eng::Ref<game::CrossPromotion> ref(promo);
  for (eng::Button* b : {&playNow, &close})
    OnClick(*b, ref, [](game::CrossPromotion& p, eng::GameObject& button) { p.ButtonClick(button); });
  promo.txtGameName = eng::Ref<eng::Text>(title);
  promo.txtGameDescription = eng::Ref<eng::Text>(desc);
  promo.gameImage = eng::Ref<eng::RawImage>(picture);
  promo.parentObject = eng::Ref<eng::GameObject>(dim.gameObject());
  return dim.gameObject();
}

}  // namespace

game::CrossPromotionScreen& BuildCrossPromotionScreen(eng::Transform& uiRoot) {
  game::CrossPromotionScreen& screen = ScreenObject<game::CrossPromotionScreen>(uiRoot, "CrossPromotionScreen");
  game::CrossPromotion& promo = screen.gameObject().AddComponent<game::CrossPromotion>();
  promo.isLogEnabled = true;
  eng::Transform& content = ContentOf(screen);
  Backdrop("Dim", content);
  eng::RectTransform& card = Element("PromotionCard", content, {kCenter, {0, 40}, {860, 1400}});
  Placed(screen, card);
  eng::Transform& c = card.transform();
  Panel("PromotionPanel", c, {kCenter, {0, 0}, {820, 1340}}, kCream, 70, true);
  Panel("PromotionRibbon", c, {kCenter, {0, 650}, {680, 150}}, kPurple, 56);
  Label("PromotionTitle", c, {kCenter, {0, 656}, {620, 120}}, "MORE GAMES", 88, kWhite);

  // The featured game's tile opens the client's panel.
  eng::Image& tileFace = Art("FeaturedGame", c, {kCenter, {0, 330}, {700, 400}}, FramedBox({700, 400}, 50, 12), kSky);
  tileFace.SetRaycastTarget(true);
  Art("FeaturedStar", tileFace.transform(), {kCenter, {0, 50}, {200, 200}}, GoldStar(200));
  Label("FeaturedCaption", tileFace.transform(), {kCenter, {0, -110}, {620, 90}}, "TODAY'S PICK", 64, kWhite);
  eng::Button& tile = tileFace.gameObject().AddComponent<eng::Button>();

  std::vector<eng::Button*> own;
  own.push_back(&RaisedButton("Install", c, {kCenter, {0, 10}, {640, 160}}, kGreen, "INSTALL", 72));
  own.push_back(&RaisedButton("More Games", c, {kCenter, {-170, -170}, {300, 130}}, kSkyDeep, "MORE", 52));
  own.push_back(&RaisedButton("Velmor Logo", c, {kCenter, {170, -170}, {300, 130}}, kPurple, "VELMOR", 52));
  Label("PromotionText", c, {kCenter, {0, -330}, {700, 120}}, "New games from the makers of Brackwin, free to play.",
        44, kInk, eng::TextAnchor::MiddleCenter, false);
  const Icon back = Icon::Back, cross = Icon::Cross;
  own.push_back(&RaisedButton("Back", c, {kCenter, {-170, -520}, {320, 150}}, kOrange, "BACK", 64, &back));
  own.push_back(&RaisedButton("Exit", c, {kCenter, {170, -520}, {320, 150}}, kRed, "EXIT", 64, &cross));
  for (eng::Button* b : own) screen.WireButton(*b);

  OnClick(tile, eng::Ref<game::CrossPromotion>(promo),
          [](game::CrossPromotion& p, eng::GameObject&) { p.ShowCrossPromo(); });
  // Last, so the panel lies over the whole screen while it shows.
  PromoPanel(content, promo);

  screen.makerSite = eng::Engine::Get().app().build().Get("makerSite");
  return screen;
}

}  // namespace content::ui
