/*
 * Finds a template's scene object by its identifier. The six getters differ only in the array they
 * search and the identifier field they compare, and all go through one linear search. The result
 * is the template itself and not a copy, so changes made to it change the template.
 */
#include "game/level/ObjectDictionary.h"

#include "eng/core/Log.h"
#include "game/Instance.h"
#include "game/characters/AICharacterControl.h"
#include "game/characters/CameraManControl.h"
#include "game/characters/GirlCharacter.h"
#include "game/characters/PlayerControl.h"
#include "game/level/TrackPiece.h"
#include "game/level/TrackProps.h"

namespace game {
namespace {

eng::Ref<ObjectDictionary> g_instance;

// The pointer to member lets one search serve component types whose identifier fields have
// different names. Null entries are skipped, and when two templates share an identifier the
// earlier one in the array wins.
template <class T, class Id>
eng::GameObject* Lookup(const std::vector<T*>& array, Id T::*idField, std::string_view id) {
  for (T* t : array)
    if (t && t->*idField == id) return &t->gameObject();
  eng::Log::Info("Unknown " + std::string(id));
  return nullptr;
}

}  // namespace

ObjectDictionary* ObjectDictionary::Instance() { return FindInstance(g_instance); }

eng::GameObject* ObjectDictionary::GetTrack(std::string_view id) const {
  return Lookup(trackArray, &TrackPiece::trackID, id);
}
eng::GameObject* ObjectDictionary::GetProp(std::string_view id) const {
  return Lookup(propArray, &TrackProps::propId, id);
}
eng::GameObject* ObjectDictionary::GetAiChar(std::string_view id) const {
  return Lookup(aiCharArray, &AICharacterControl::aiID, id);
}
eng::GameObject* ObjectDictionary::GetCamChar(std::string_view id) const {
  return Lookup(camCharArray, &CameraManControl::camID, id);
}
eng::GameObject* ObjectDictionary::GetPlayer(std::string_view id) const {
  return Lookup(playerCharArray, &PlayerControl::playerId, id);
}
eng::GameObject* ObjectDictionary::GetGirl(std::string_view id) const {
  return Lookup(girlCharArray, &GirlCharacter::girlId, id);
}

}  // namespace game
