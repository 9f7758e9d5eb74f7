#pragma once
// The catalogue of templates by the identifiers that level definitions name.
#include <string_view>
#include <vector>

#include "eng/core/Component.h"
#include "eng/core/GameObject.h"

namespace game {

class TrackPiece;
class TrackProps;
class AICharacterControl;
class CameraManControl;
class PlayerControl;
class GirlCharacter;

class ObjectDictionary : public eng::Component {
 public:
  ENG_COMPONENT(ObjectDictionary)

  static ObjectDictionary* Instance();

  // Each gives the template's scene object, or absent after logging "Unknown " + the identifier.
  eng::GameObject* GetTrack(std::string_view id) const;
  eng::GameObject* GetProp(std::string_view id) const;
  eng::GameObject* GetAiChar(std::string_view id) const;
  eng::GameObject* GetCamChar(std::string_view id) const;
  eng::GameObject* GetPlayer(std::string_view id) const;
  eng::GameObject* GetGirl(std::string_view id) const;

  // Templates live in the engine's template store, longer than the catalogue.
  std::vector<TrackPiece*> trackArray;
  std::vector<TrackProps*> propArray;
  std::vector<AICharacterControl*> aiCharArray;
  std::vector<CameraManControl*> camCharArray;
  std::vector<PlayerControl*> playerCharArray;
  std::vector<GirlCharacter*> girlCharArray;
};

}  // namespace game
