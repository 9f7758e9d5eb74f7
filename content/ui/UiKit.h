#pragma once
// The pieces the screens are laid out with, in reference units of a portrait 1080 x 1920 canvas
// (y up, origin bottom-left): placed elements, panels with a soft drop shadow, labels, raised
// buttons with a caption and an icon, round icon buttons, dimming backdrops. Only what a finger
// is meant to hit catches pointers: buttons, fields, sliders, and the backdrops and covers that
// keep touches from what lies beneath them.
#include <string>

#include "content/ui/UiArt.h"
#include "eng/core/GameObject.h"
#include "eng/core/Math.h"
#include "eng/ui/Button.h"
#include "eng/ui/Image.h"
#include "eng/ui/RectTransform.h"
#include "eng/ui/Text.h"

namespace game {
class GuiMove;
class ScreenBase;
}  // namespace game

namespace content::ui {

namespace palette {
inline constexpr eng::Color kNavy{0.11f, 0.15f, 0.31f, 1};
inline constexpr eng::Color kInk{0.16f, 0.20f, 0.36f, 1};
inline constexpr eng::Color kSky{0.18f, 0.67f, 0.96f, 1};
inline constexpr eng::Color kSkyDeep{0.12f, 0.36f, 0.80f, 1};
inline constexpr eng::Color kOrange{1.00f, 0.55f, 0.10f, 1};
inline constexpr eng::Color kYellow{1.00f, 0.82f, 0.18f, 1};
inline constexpr eng::Color kGreen{0.22f, 0.80f, 0.38f, 1};
inline constexpr eng::Color kRed{0.96f, 0.28f, 0.34f, 1};
inline constexpr eng::Color kPurple{0.50f, 0.34f, 0.96f, 1};
inline constexpr eng::Color kCream{1.00f, 0.98f, 0.93f, 1};
inline constexpr eng::Color kWhite{1, 1, 1, 1};
inline constexpr eng::Color kShadow{0.04f, 0.06f, 0.16f, 0.35f};
inline constexpr eng::Color kDim{0.03f, 0.05f, 0.14f, 0.62f};
}  // namespace palette

// The fonts the renderer knows: a rounded heavy face for titles and captions, a plain one.
inline constexpr const char* kDisplayFont = "display";
inline constexpr const char* kBodyFont = "body";

// Where an element goes: its pivot sits `pos` away from the anchor point of the parent's
// rectangle (both as fractions of it), and it is `size` units large.
struct Place {
  eng::Vector2 anchor{0.5f, 0.5f};
  eng::Vector2 pos;
  eng::Vector2 size{100, 100};
  eng::Vector2 pivot{0.5f, 0.5f};
};
inline constexpr eng::Vector2 kCenter{0.5f, 0.5f};
inline constexpr eng::Vector2 kTop{0.5f, 1};
inline constexpr eng::Vector2 kBottom{0.5f, 0};
inline constexpr eng::Vector2 kTopLeft{0, 1};
inline constexpr eng::Vector2 kTopRight{1, 1};

eng::RectTransform& Element(const std::string& name, eng::Transform& parent, const Place& at);
// Fills the parent's rectangle.
eng::RectTransform& Stretched(const std::string& name, eng::Transform& parent);

// A flat colour without a picture.
eng::Image& Flat(const std::string& name, eng::Transform& parent, const Place& at, eng::Color color,
                 bool catchesPointers = false);
// A rounded panel with a soft shadow under it (a sibling drawn first).
eng::Image& Panel(const std::string& name, eng::Transform& parent, const Place& at, eng::Color color, float radius,
                  bool catchesPointers = false);
eng::Image& Art(const std::string& name, eng::Transform& parent, const Place& at, Picture art,
                eng::Color tint = palette::kWhite);
// The same for a sprite; one with a border is drawn sliced.
eng::Image& Art(const std::string& name, eng::Transform& parent, const Place& at, eng::Sprite art,
                eng::Color tint = palette::kWhite);
eng::Image& IconImage(const std::string& name, eng::Transform& parent, const Place& at, Icon icon, eng::Color tint);
eng::Text& Label(const std::string& name, eng::Transform& parent, const Place& at, const std::string& text, int size,
                 eng::Color color, eng::TextAnchor align = eng::TextAnchor::MiddleCenter, bool display = true);

// A raised button named `name` (the name the screens route by) with a caption and, when given,
// an icon before it.
eng::Button& RaisedButton(const std::string& name, eng::Transform& parent, const Place& at, eng::Color color,
                          const std::string& caption, int captionSize, const Icon* icon = nullptr);
// A round button with an icon only.
eng::Button& RoundButton(const std::string& name, eng::Transform& parent, const Place& at, eng::Color color, Icon icon);
// A full-screen dimming layer that keeps touches from whatever lies beneath it.
eng::Image& Backdrop(const std::string& name, eng::Transform& parent, eng::Color color = palette::kDim);

// Lists the element among the screen's elements put back in place whenever it opens.
game::GuiMove& Placed(game::ScreenBase& screen, eng::RectTransform& element);

// A screen object named `name` under the UI root, filling it, with its content object (hidden
// until the screen opens) as its first child.
template <class S>
S& ScreenObject(eng::Transform& uiRoot, const std::string& name) {
  eng::RectTransform& screen = Stretched(name, uiRoot);
  Stretched("Content", screen.transform());
  return screen.gameObject().AddComponent<S>();
}
// The content object of a screen made by ScreenObject.
eng::Transform& ContentOf(game::ScreenBase& screen);

}  // namespace content::ui
