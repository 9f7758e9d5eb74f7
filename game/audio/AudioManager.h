#pragma once
// Music, distress, click and hit sounds. This is the small first form: it records which loop
// plays; sources and clips come with the audio layer.
#include <string>

#include "engine/core/Component.h"

namespace game {

class AudioManager : public eng::Component {
 public:
  ENG_COMPONENT(AudioManager)
  static AudioManager* Instance();
  void Awake() override;

  void OnMenuLoad() { currentLoop = "menu"; }
  void OnGamePlayLoad(bool afterPickUp) { currentLoop = afterPickUp ? "gameplay chase" : "gameplay"; }
  void PlayMouseClickSound() { ++clicks; }

  std::string currentLoop;
  int clicks = 0;
};

}  // namespace game
