/*
 * Holds four level settings as constant data, with no behaviour of its own. Each constant fills a
 * Place member by member: a name, a dressing, six colours built by palette::Rgb from 0-255
 * channels, then the nested braces for the look. A table of pointers at the end lets code go
 * through the places without naming them. The constants are inline, so every file that includes
 * them shares the same objects and an address identifies a place.
 */
#pragma once
// The places the levels are set in. Each has its own road, ground and kerbs, its roadside
// dressing, and its sky, fog and sun (the look its track pieces give the camera, game::SettingLook).
#include <string_view>

#include "content/art/Palette.h"
#include "game/level/SettingLook.h"

namespace content {

// The values stand in the same order as the entries of places::kAll: value 2 is Park, and kAll[2]
// is kPark. Keep the two in step when adding one.
enum class Dressing { CityStreet, Harbour, Park, NightStreet };

// An aggregate filled by position, so moving or inserting a member shifts every later value in the
// constants below. Two swapped colours still compile, as all six have the same type.
struct Place {
  // A view, not a copy: the text must outlive the place, as the string literals below do.
  std::string_view name;  // also the first word of its track pieces' ids: "Harbour20"
  Dressing dressing;
  eng::Color road, roadLines, ground, kerbA, kerbB;
  eng::Color verge;  // the strip beside the rails: pavement, quay or lawn
  game::SettingLookData look;
};

namespace places {
using palette::Rgb;

// The inner braces are positional too, in the order SettingLookData declares its members; check
// that struct before changing a number there.
inline const Place kCity{"City",
                         Dressing::CityStreet,
                         Rgb(70, 74, 82),
                         Rgb(245, 245, 245),
                         Rgb(150, 150, 146),
                         Rgb(220, 50, 50),
                         Rgb(240, 240, 240),
                         Rgb(196, 192, 184),
                         {Rgb(61, 140, 242),
                          Rgb(255, 219, 168),
                          Rgb(128, 158, 107),
                          Rgb(235, 219, 194),
                          60,
                          200,
                          Rgb(255, 242, 214),
                          1.05f,
                          {12, -30, 0},
                          Rgb(107, 115, 128),
                          Rgb(61, 59, 56)}};

inline const Place kHarbour{"Harbour",
                            Dressing::Harbour,
                            Rgb(132, 126, 120),
                            Rgb(250, 210, 60),
                            Rgb(128, 112, 100),
                            Rgb(250, 200, 30),
                            Rgb(40, 40, 44),
                            Rgb(150, 132, 112),
                            {Rgb(52, 40, 98),
                             Rgb(255, 140, 80),
                             Rgb(90, 70, 76),
                             Rgb(222, 140, 110),
                             36,
                             150,
                             Rgb(255, 168, 110),
                             0.95f,
                             {-18, -62, 0},
                             Rgb(118, 92, 118),
                             Rgb(66, 46, 46)}};

inline const Place kPark{"Park",
                         Dressing::Park,
                         Rgb(214, 186, 136),
                         Rgb(236, 222, 190),
                         Rgb(96, 176, 72),
                         Rgb(250, 250, 250),
                         Rgb(60, 150, 70),
                         Rgb(120, 196, 90),
                         {Rgb(70, 160, 250),
                          Rgb(210, 240, 255),
                          Rgb(110, 160, 90),
                          Rgb(214, 236, 242),
                          45,
                          190,
                          Rgb(255, 250, 230),
                          1.1f,
                          {16, 35, 0},
                          Rgb(120, 132, 128),
                          Rgb(66, 76, 50)}};

inline const Place kNight{"Night",
                          Dressing::NightStreet,
                          Rgb(46, 48, 58),
                          Rgb(200, 200, 170),
                          Rgb(40, 42, 52),
                          Rgb(60, 110, 200),
                          Rgb(200, 200, 210),
                          Rgb(70, 72, 84),
                          {Rgb(6, 8, 28),
                           Rgb(40, 44, 90),
                           Rgb(14, 14, 22),
                           Rgb(26, 28, 58),
                           24,
                           110,
                           Rgb(150, 170, 255),
                           0.6f,
                           {28, 40, 0},
                           Rgb(80, 86, 124),
                           Rgb(28, 28, 38)}};

// Pointers rather than copies, so an entry equals the address of its named constant. A new place
// must be added here too, or loops over the table pass it by.
inline const Place* const kAll[] = {&kCity, &kHarbour, &kPark, &kNight};
}  // namespace places

}  // namespace content
