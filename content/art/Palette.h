#pragma once
// The game's colours: saturated, bright and few, so every kind of thing reads at a glance on a
// small screen (runner red, chasers in shirt colours, police blue, props orange and wood).
#include "eng/core/Math.h"
#include "eng/render/Material.h"

namespace content::palette {

constexpr eng::Color Rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f, static_cast<float>(b) / 255.f, 1};
}

// People.
inline constexpr eng::Color kSkinLight = Rgb(246, 204, 170);
inline constexpr eng::Color kSkinTan = Rgb(214, 160, 118);
inline constexpr eng::Color kSkinDark = Rgb(150, 100, 70);
inline constexpr eng::Color kHairBlack = Rgb(40, 34, 32);
inline constexpr eng::Color kHairBrown = Rgb(110, 66, 36);
inline constexpr eng::Color kHairBlond = Rgb(236, 196, 92);
inline constexpr eng::Color kHairRed = Rgb(190, 80, 36);
inline constexpr eng::Color kPlayerJacket = Rgb(226, 44, 44);
inline constexpr eng::Color kPlayerTrousers = Rgb(44, 50, 70);
inline constexpr eng::Color kShoes = Rgb(36, 36, 40);
inline constexpr eng::Color kWhite = Rgb(245, 245, 245);
inline constexpr eng::Color kDressPink = Rgb(240, 96, 170);
inline constexpr eng::Color kBrideWhite = Rgb(250, 248, 240);
inline constexpr eng::Color kPoliceBlue = Rgb(32, 60, 140);
inline constexpr eng::Color kPoliceDark = Rgb(22, 30, 60);
inline constexpr eng::Color kBadgeGold = Rgb(250, 200, 40);
inline constexpr eng::Color kJeans = Rgb(62, 96, 160);
inline constexpr eng::Color kKhaki = Rgb(170, 150, 100);
inline constexpr eng::Color kHiVisYellow = Rgb(250, 220, 30);
inline constexpr eng::Color kCameraBody = Rgb(30, 30, 34);
inline constexpr eng::Color kLens = Rgb(90, 160, 230);

// Shirts of the crowd, one per look.
inline constexpr eng::Color kShirtGreen = Rgb(60, 180, 90);
inline constexpr eng::Color kShirtPurple = Rgb(140, 80, 200);
inline constexpr eng::Color kShirtTeal = Rgb(30, 170, 180);
inline constexpr eng::Color kShirtOrange = Rgb(250, 140, 30);
inline constexpr eng::Color kShirtYellow = Rgb(250, 210, 40);
inline constexpr eng::Color kShirtSky = Rgb(90, 170, 240);

// Road and props.
inline constexpr eng::Color kAsphalt = Rgb(70, 74, 82);
inline constexpr eng::Color kKerbRed = Rgb(220, 50, 50);
inline constexpr eng::Color kKerbWhite = Rgb(240, 240, 240);
inline constexpr eng::Color kGrass = Rgb(110, 190, 80);
inline constexpr eng::Color kConeOrange = Rgb(255, 120, 20);
inline constexpr eng::Color kWood = Rgb(196, 140, 80);
inline constexpr eng::Color kWoodDark = Rgb(140, 96, 52);
inline constexpr eng::Color kMetal = Rgb(160, 166, 176);
inline constexpr eng::Color kSteelDark = Rgb(70, 76, 86);
inline constexpr eng::Color kTyre = Rgb(28, 28, 30);
inline constexpr eng::Color kGlass = Rgb(150, 210, 240);
inline constexpr eng::Color kTruckCab = Rgb(40, 120, 220);
inline constexpr eng::Color kTruckCabAlt = Rgb(230, 70, 40);
inline constexpr eng::Color kTruckBox = Rgb(236, 236, 230);
inline constexpr eng::Color kTipperYellow = Rgb(250, 190, 20);
inline constexpr eng::Color kCraneYellow = Rgb(250, 200, 30);
inline constexpr eng::Color kPipeGrey = Rgb(130, 140, 150);
inline constexpr eng::Color kRope = Rgb(60, 50, 40);
inline constexpr eng::Color kHeliBody = Rgb(230, 60, 50);
inline constexpr eng::Color kHeliTrim = Rgb(245, 245, 245);
inline constexpr eng::Color kPadYellow = Rgb(250, 210, 40);

// A lit colour with a soft highlight (painted metal, plastic).
inline eng::Material Shiny(eng::Color c, float specular = 0.4f) {
  eng::Material m(c);
  m.specular = specular;
  return m;
}
// Drawn at its own colour whatever the light: paint on the road, lamps, screens.
inline eng::Material Unlit(eng::Color c) {
  eng::Material m(c);
  m.unlit = true;
  return m;
}

}  // namespace content::palette
