#pragma once
// The look of the place a level is set in: the sky, the fog, the sun and the ambient light. It
// rides on the level's track pieces; when a piece wakes in a level it gives the main camera and
// the main light its look, so a level built from pieces of one place is seen in that place's
// light. Nothing of it is read by play.
#include "eng/core/Component.h"
#include "eng/core/Math.h"

namespace game {

struct SettingLookData {
  eng::Color skyTop{0.24f, 0.55f, 0.95f, 1};
  eng::Color skyHorizon{1.f, 0.86f, 0.66f, 1};
  eng::Color skyGround{0.5f, 0.62f, 0.42f, 1};
  eng::Color fogColor{0.92f, 0.86f, 0.76f, 1};
  float fogStart = 80, fogEnd = 200;
  eng::Color sunColor{1.f, 0.95f, 0.84f, 1};
  float sunIntensity = 1.05f;
  // The sun's angles under the camera, which keeps one slant behind the runner.
  eng::Vector3 sunAngles{12, -30, 0};
  eng::Color ambientSky{0.42f, 0.45f, 0.50f, 1};
  eng::Color ambientGround{0.24f, 0.23f, 0.22f, 1};
};

class SettingLook : public eng::Component {
 public:
  ENG_COMPONENT(SettingLook)

  void Awake() override;
  // Gives the main camera, the main light and the scene's ambient light this look; a missing
  // camera or light is left out.
  void Apply() const;

  std::string settingName;
  SettingLookData look;
};

}  // namespace game
