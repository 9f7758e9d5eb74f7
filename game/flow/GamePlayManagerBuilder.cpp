// The main-scene builder of the level lifecycle: the level-scene builder's procedure, without
// camera men, building into the boot scene. In play the copies come from the pools and go back
// to them when the level is cleared; outside play they are fresh copies from the catalogue, and
// clearing destroys them.
#include "eng/core/GameObject.h"
#include "eng/navigation/NavMeshSurface.h"
#include "game/characters/AICharacterControl.h"
#include "game/characters/GirlCharacter.h"
#include "game/characters/PlayerControl.h"
#include "game/flow/GamePlayManager.h"
#include "game/level/LevelMaker.h"
#include "game/level/LevelPlacement.h"
#include "game/level/ObjectDictionary.h"
#include "game/level/PoolManager.h"
#include "game/level/TrackPiece.h"
#include "game/level/TrackProps.h"
#include "game/props/EscapeHelicopter.h"

namespace game {
namespace {

enum class Kind { Track, Prop, Crowd, Girl };

// A copy for one entry of the definition: drawn from its pool in play, made afresh from the
// catalogue's template outside play. Absent when neither knows the identifier.
eng::Transform* CopyFor(bool inPlay, PoolManager* pools, ObjectDictionary* dict, Kind kind, const std::string& id) {
  if (inPlay) {
    if (!pools) return nullptr;
    switch (kind) {
      case Kind::Track: return pools->GetTrackForID(id);
      case Kind::Prop: return pools->GetPropForID(id);
      case Kind::Crowd: return pools->GetCharacForID(id);
      case Kind::Girl: return pools->GetGirlForID(id);
    }
    return nullptr;
  }
  if (!dict) return nullptr;
  eng::GameObject* tpl = nullptr;
  switch (kind) {
    case Kind::Track: tpl = dict->GetTrack(id); break;
    case Kind::Prop: tpl = dict->GetProp(id); break;
    case Kind::Crowd: tpl = dict->GetAiChar(id); break;
    case Kind::Girl: tpl = dict->GetGirl(id); break;
  }
  return tpl ? &eng::Instantiate(*tpl).transform() : nullptr;
}

}  // namespace

void GamePlayManager::Loadlevel(const LevelDefinition& def) {
  ClearLevel();
  levelID = def.levelID.value_or("");
  PoolManager* pools = PoolManager::instance();
  ObjectDictionary* dict = _objDictionary ? _objDictionary.get() : ObjectDictionary::Instance();
  if (isInPlay ? !pools : !dict) return;
  auto copyFor = [&](Kind kind, const std::optional<std::string>& id) {
    return CopyFor(isInPlay, pools, dict, kind, id.value_or(""));
  };

  trackPieceList.clear();
  for (const TrackPieceEntry& e : def.trackPieces) {
    eng::Transform* copy = copyFor(Kind::Track, e.trackID);
    if (!copy) continue;
    trackPieceList.emplace_back(copy->gameObject().GetComponent<TrackPiece>());
    level_placement::Place(*copy, trackParent.get(), e.position, std::nullopt);
  }
  trackPropList.clear();
  for (const PropEntry& e : def.trackProps) {
    eng::Transform* copy = copyFor(Kind::Prop, e.propId);
    if (!copy) continue;
    trackPropList.emplace_back(copy->gameObject().GetComponent<TrackProps>());
    level_placement::Place(*copy, propParent.get(), e.position, e.yaw);
  }
  aiList.clear();
  for (const CrowdEntry& e : def.aiChars) {
    eng::Transform* copy = copyFor(Kind::Crowd, e.aiID);
    if (!copy) continue;
    AICharacterControl* ai = copy->gameObject().GetComponent<AICharacterControl>();
    aiList.emplace_back(ai);
    if (ai) {
      ai->targetDetectRange = e.detectRange;
      ai->thisType = static_cast<AIType>(e.aiBehaviour);
    }
    copy->SetParent(aIParent.get(), true);
    if (ai) ai->SetHairAndHat(e.hairId, e.hatId);
    level_placement::Place(*copy, aIParent.get(), e.position, e.yaw);
  }
  if (eng::Transform* copy = copyFor(Kind::Girl, def.girlChar.girlId)) {
    girlControl = eng::Ref<GirlCharacter>(copy->gameObject().GetComponent<GirlCharacter>());
    copy->SetParent(aIParent.get(), true);
    if (girlControl) girlControl->SetHair(def.girlChar.hairId);
    level_placement::Place(*copy, aIParent.get(), def.girlChar.position, def.girlChar.yaw);
  }
  // In play the one player of the pools is reused, never copied; outside play he is a fresh copy.
  eng::Transform* player = nullptr;
  if (isInPlay) {
    player = pools->playerTrans.get();
  } else if (eng::GameObject* tpl = dict->GetPlayer(def.playerChar.playerId.value_or(""))) {
    player = &eng::Instantiate(*tpl).transform();
  }
  if (player) {
    playerControl = eng::Ref<PlayerControl>(player->gameObject().GetComponent<PlayerControl>());
    player->SetParent(levelBase.get(), true);
    if (playerControl) playerControl->SetHair(def.playerChar.hairId);
    level_placement::Place(*player, levelBase.get(), def.playerChar.position, def.playerChar.yaw);
  }
  if (eng::NavMeshSurface* nav = thisNavBaker.get()) {
    nav->SetSize(def.navBaker.size);
    nav->SetCenter(def.navBaker.center);
  }
  if (!m_levelMaker) m_levelMaker = eng::Ref<LevelMaker>(gameObject().GetComponent<LevelMaker>());
}

void GamePlayManager::ClearLevel() {
  if (!m_levelMaker) m_levelMaker = eng::Ref<LevelMaker>(gameObject().GetComponent<LevelMaker>());
  if (!isInPlay) {
    // Copies made outside play belong to no pool: they are destroyed.
    for (eng::Transform* parent : {aIParent.get(), trackParent.get(), propParent.get()}) {
      if (!parent) continue;
      while (parent->childCount() > 0) eng::DestroyImmediate(&parent->GetChild(0)->gameObject());
    }
    // A player copy deactivates itself when it is made, so inactive descendants are searched too.
    if (eng::Transform* base = levelBase.get())
      if (PlayerControl* p = base->gameObject().GetComponentInChildren<PlayerControl>(true))
        eng::DestroyImmediate(&p->gameObject());
    aiList.clear();
    trackPropList.clear();
    trackPieceList.clear();
    return;
  }
  for (auto& t : trackPieceList)
    if (TrackPiece* p = t.get()) p->ResetTrack();
  for (auto& t : trackPropList)
    if (TrackProps* p = t.get()) p->ResetProp();
  for (auto& a : aiList)
    if (AICharacterControl* ai = a.get()) ai->ResetAi();
  if (GirlCharacter* g = girlControl.get()) g->ResetGirl();
  if (PlayerControl* p = playerControl.get()) p->ResetPlayer();
  if (EscapeHelicopter* h = thisHeli.get()) h->ResetHeli();
}

// The mesh is built first, so that it covers the placed track and exists by the time the player,
// the girl and the crowd are initialised.
void GamePlayManager::InitializeLevelObjects() {
  if (eng::NavMeshSurface* nav = thisNavBaker.get()) nav->BuildNavMesh();
  if (PlayerControl* p = playerControl.get()) p->InitPlayer();
  if (GirlCharacter* g = girlControl.get()) g->InitGirl();
  for (auto& a : aiList)
    if (AICharacterControl* ai = a.get()) ai->InitChar();
}

// The helicopter is looked up among the props on each call instead of through thisHeli. With no
// prop parent or no helicopter the result is the default vector, so a caller cannot tell that case
// from a real position of the same value.
eng::Vector3 GamePlayManager::EscapeCopterPos() const {
  if (eng::Transform* parent = propParent.get())
    if (EscapeHelicopter* heli = EscapeHelicopter::FindUnder(*parent)) return heli->transform().position();
  return {};
}

}  // namespace game
