// The main-scene builder of the level lifecycle: the level-scene builder's procedure, without
// camera men, building into the boot scene. In play the copies come from the pools and go back
// to them when the level is cleared.
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshSurface.h"
#include "game/characters/AICharacterControl.h"
#include "game/characters/EscapeHelicopter.h"
#include "game/characters/GirlCharacter.h"
#include "game/characters/PlayerControl.h"
#include "game/flow/GamePlayManager.h"
#include "game/level/LevelMaker.h"
#include "game/level/LevelPlacement.h"
#include "game/level/PoolManager.h"
#include "game/level/TrackPiece.h"
#include "game/level/TrackProps.h"

namespace game {

// Fills the boot scene from a definition. The old level is reset first, while the lists still name
// its objects; clearing the lists before ClearLevel would leave those objects without their reset.
// This only places objects and sizes the navigation volume: InitializeLevelObjects has to follow
// to build the mesh and start the characters.
void GamePlayManager::Loadlevel(const LevelDefinition& def) {
  ClearLevel();
  levelID = def.levelID.value_or("");
  PoolManager* pools = PoolManager::instance();
  if (!pools) return;

  trackPieceList.clear();
  for (const TrackPieceEntry& e : def.trackPieces) {
    eng::Transform* copy = pools->GetTrackForID(e.trackID.value_or(""));
    // An entry for which the pool has no copy is skipped, so the list can be shorter than the
    // definition's and its indexes need not match.
    if (!copy) continue;
    // The reference is empty when the copy carries no TrackPiece, which is why ClearLevel tests
    // each element before using it.
    trackPieceList.emplace_back(copy->gameObject().GetComponent<TrackPiece>());
    // Track pieces are placed without a yaw, unlike props and characters.
    level_placement::Place(*copy, trackParent.get(), e.position, std::nullopt);
  }
  trackPropList.clear();
  for (const PropEntry& e : def.trackProps) {
    eng::Transform* copy = pools->GetPropForID(e.propId.value_or(""));
    if (!copy) continue;
    trackPropList.emplace_back(copy->gameObject().GetComponent<TrackProps>());
    level_placement::Place(*copy, propParent.get(), e.position, e.yaw);
  }
  aiList.clear();
  for (const CrowdEntry& e : def.aiChars) {
    eng::Transform* copy = pools->GetCharacForID(e.aiID.value_or(""));
    if (!copy) continue;
    AICharacterControl* ai = copy->gameObject().GetComponent<AICharacterControl>();
    aiList.emplace_back(ai);
    if (ai) {
      // Range and type are set during placement, ahead of the InitChar call that
      // InitializeLevelObjects makes later.
      ai->targetDetectRange = e.detectRange;
      ai->thisType = static_cast<AIType>(e.aiBehaviour);
    }
    copy->SetParent(aIParent.get(), true);
    if (ai) ai->SetHairAndHat(e.hairId, e.hatId);
    level_placement::Place(*copy, aIParent.get(), e.position, e.yaw);
  }
  if (eng::Transform* copy = pools->GetGirlForID(def.girlChar.girlId.value_or(""))) {
    girlControl = eng::Ref<GirlCharacter>(copy->gameObject().GetComponent<GirlCharacter>());
    copy->SetParent(aIParent.get(), true);
    if (girlControl) girlControl->SetHair(def.girlChar.hairId);
    level_placement::Place(*copy, aIParent.get(), def.girlChar.position, def.girlChar.yaw);
  }
  // The player is not fetched by an ID: the pool manager holds a single player transform, which is
  // moved under the level base and dressed for this level.
  if (eng::Transform* player = pools->playerTrans.get()) {
    playerControl = eng::Ref<PlayerControl>(player->gameObject().GetComponent<PlayerControl>());
    player->SetParent(levelBase.get(), true);
    if (playerControl) playerControl->SetHair(def.playerChar.hairId);
    level_placement::Place(*player, levelBase.get(), def.playerChar.position, def.playerChar.yaw);
  }
  // Sets only the volume to be covered; the mesh itself is built in InitializeLevelObjects.
  if (eng::NavMeshSurface* nav = thisNavBaker.get()) {
    nav->SetSize(def.navBaker.size);
    nav->SetCenter(def.navBaker.center);
  }
  if (!m_levelMaker) m_levelMaker = eng::Ref<LevelMaker>(gameObject().GetComponent<LevelMaker>());
}

// Resets the objects but leaves the lists and references filled; Loadlevel empties the lists
// afterwards. Each object does its own reset, and references that are empty are passed over.
void GamePlayManager::ClearLevel() {
  if (!m_levelMaker) m_levelMaker = eng::Ref<LevelMaker>(gameObject().GetComponent<LevelMaker>());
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
