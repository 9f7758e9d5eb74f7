/*
 * Builds screen pieces as objects under a parent transform and returns a reference to the
 * component a caller is likely to adjust next. Element does the placing, and Flat, Art and Label
 * add one visible component on top of it. Panels and buttons are composed from Art calls, with the
 * shadow created before the face so that it is drawn beneath. Art and Label turn pointer catching
 * off, so a composed control turns it back on for the one image meant to be hit.
 */
#include "content/ui/UiKit.h"

#include "eng/core/GameObject.h"
#include "game/screens/GuiMove.h"
#include "game/screens/ScreenBase.h"

namespace content::ui {
namespace {

eng::Sprite SpriteOf(Picture art) {
  eng::Sprite s;
  s.texture = std::move(art);
  return s;
}

}  // namespace

eng::RectTransform& Element(const std::string& name, eng::Transform& parent, const Place& at) {
  eng::RectTransform& rt = eng::RectTransform::Create(name, parent);
  // Both anchors share one point, so the size delta below is the element's own size and does not
  // grow with the parent.
  rt.SetAnchors(at.anchor, at.anchor);
  rt.SetPivot(at.pivot);
  rt.SetSizeDelta(at.size);
  rt.SetAnchoredPosition(at.pos);
  return rt;
}

eng::RectTransform& Stretched(const std::string& name, eng::Transform& parent) {
  eng::RectTransform& rt = eng::RectTransform::Create(name, parent);
  rt.Stretch();
  return rt;
}

eng::Image& Flat(const std::string& name, eng::Transform& parent, const Place& at, eng::Color color,
                 bool catchesPointers) {
  eng::Image& img = Element(name, parent, at).gameObject().AddComponent<eng::Image>();
  img.SetColor(color);
  img.SetRaycastTarget(catchesPointers);
  return img;
}

eng::Image& Panel(const std::string& name, eng::Transform& parent, const Place& at, eng::Color color, float radius,
                  bool catchesPointers) {
  Place shadow = at;
  shadow.pos.y -= 14;
  // Growing by 8 adds 4 units on each side, and the radius grows by the same 4 so the shadow's
  // corners stay parallel to the panel's. Shade 0 keeps the shadow one even tone.
  shadow.size = {at.size.x + 8, at.size.y + 8};
  Art(name + " Shadow", parent, shadow, RoundedBox(shadow.size, radius + 4, 0), palette::kShadow);
  eng::Image& img = Art(name, parent, at, RoundedBox(at.size, radius), color);
  img.SetRaycastTarget(catchesPointers);
  return img;
}

eng::Image& Art(const std::string& name, eng::Transform& parent, const Place& at, Picture art, eng::Color tint) {
  return Art(name, parent, at, SpriteOf(std::move(art)), tint);
}

eng::Image& Art(const std::string& name, eng::Transform& parent, const Place& at, eng::Sprite art, eng::Color tint) {
  eng::Image& img = Element(name, parent, at).gameObject().AddComponent<eng::Image>();
  // The border has to be read before the sprite is moved away on the next line.
  if (!art.border.empty()) img.SetType(eng::ImageType::Sliced);
  img.SetSprite(std::move(art));
  img.SetColor(tint);
  img.SetRaycastTarget(false);
  return img;
}

eng::Image& IconImage(const std::string& name, eng::Transform& parent, const Place& at, Icon icon, eng::Color tint) {
  // The picture is square, so it is drawn for the longer side: a 60 x 90 place gets a 90 unit
  // icon.
  return Art(name, parent, at, IconPicture(icon, std::max(at.size.x, at.size.y)), tint);
}

eng::Text& Label(const std::string& name, eng::Transform& parent, const Place& at, const std::string& text, int size,
                 eng::Color color, eng::TextAnchor align, bool display) {
  eng::Text& t = Element(name, parent, at).gameObject().AddComponent<eng::Text>();
  t.SetText(text);
  t.SetFont(display ? kDisplayFont : kBodyFont);
  t.SetFontSize(size);
  t.SetFontStyle(display ? eng::FontStyle::Bold : eng::FontStyle::Normal);
  t.SetAlignment(align);
  t.SetColor(color);
  // Long captions shrink to fit rather than run out of their box.
  t.SetBestFit(true);
  // The lower limit is half the asked size but at least 10: size 46 may shrink to 23, size 16 only
  // to 10.
  t.SetBestFitSizes(std::max(10, size / 2), size);
  t.SetRaycastTarget(false);
  return t;
}

eng::Button& RaisedButton(const std::string& name, eng::Transform& parent, const Place& at, eng::Color color,
                          const std::string& caption, int captionSize, const Icon* icon) {
  Place shadow = at;
  shadow.pos.y -= 12;
  Art(name + " Shadow", parent, shadow, RoundedBox(at.size, at.size.y * 0.3f, 0), palette::kShadow);
  eng::Image& face = Art(name, parent, at, FramedBox(at.size, at.size.y * 0.3f, 14), color);
  face.SetRaycastTarget(true);
  eng::Transform& t = face.transform();
  // The caption sits a little above the centre, over the face rather than the lip.
  const float lift = 6;
  if (icon) {
    float side = at.size.y * 0.5f;
    float gap = 18;
    float textWidth = at.size.x - side - gap - 80;
    // Icon, gap and text are centred as one group, with 80 units kept free in total. For a 640 x
    // 170 button, side is 85, textWidth 457 and start -280, which puts the icon's centre at -237.5
    // and the label's at 51.5.
    float start = -(side + gap + textWidth) * 0.5f;
    IconImage("Icon", t, {kCenter, {start + side * 0.5f, lift}, {side, side}}, *icon, palette::kWhite);
    Label("Label", t, {kCenter, {start + side + gap + textWidth * 0.5f, lift}, {textWidth, at.size.y * 0.7f}}, caption,
          captionSize, palette::kWhite);
  } else {
    Label("Label", t, {kCenter, {0, lift}, {at.size.x - 60, at.size.y * 0.7f}}, caption, captionSize, palette::kWhite);
  }
  return face.gameObject().AddComponent<eng::Button>();
}

eng::Button& RoundButton(const std::string& name, eng::Transform& parent, const Place& at, eng::Color color,
                         Icon icon) {
  Place shadow = at;
  shadow.pos.y -= 10;
  Art(name + " Shadow", parent, shadow, Disc(at.size.x, 0), palette::kShadow);
  eng::Image& rim = Art(name, parent, at, Disc(at.size.x, 0), palette::kWhite);
  rim.SetRaycastTarget(true);
  // Leaves a 10 unit white rim all round. Only the width of the place sets the disc sizes, so
  // places should be square.
  float inner = at.size.x - 20;
  Art("Face", rim.transform(), {kCenter, {0, 0}, {inner, inner}}, Disc(inner), color);
  IconImage("Icon", rim.transform(), {kCenter, {0, 0}, {inner * 0.62f, inner * 0.62f}}, icon, palette::kWhite);
  return rim.gameObject().AddComponent<eng::Button>();
}

eng::Image& Backdrop(const std::string& name, eng::Transform& parent, eng::Color color) {
  eng::RectTransform& rt = Stretched(name, parent);
  eng::Image& img = rt.gameObject().AddComponent<eng::Image>();
  img.SetColor(color);
  img.SetRaycastTarget(true);
  return img;
}

game::GuiMove& Placed(game::ScreenBase& screen, eng::RectTransform& element) {
  game::GuiMove& move = element.gameObject().AddComponent<game::GuiMove>();
  screen.screenObjects.emplace_back(&move);
  return move;
}

// Relies on ScreenObject creating the content object before anything else is parented to the
// screen; a child put ahead of it would be returned instead.
eng::Transform& ContentOf(game::ScreenBase& screen) { return *screen.transform().GetChild(0); }

}  // namespace content::ui
