/*
 * Builds a level scene from a definition and later brings it to life. Loadlevel clears the old
 * level, copies catalogue templates under the parent transforms and records their components in
 * the lists and references. At scene start a coroutine reads those same references to build the
 * navigation mesh, initialise the characters and report to the GamePlayManager, so the two phases
 * meet in the stored references alone.
 */
#include "game/level/LevelManager.h"

#include <functional>

#include "eng/core/GameObject.h"
#include "eng/navigation/NavMeshSurface.h"
#include "game/Instance.h"
#include "game/characters/AICharacterControl.h"
#include "game/characters/CameraManControl.h"
#include "game/characters/GirlCharacter.h"
#include "game/characters/PlayerControl.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GlobalClass.h"
#include "game/level/LevelPlacement.h"
#include "game/level/ObjectDictionary.h"
#include "game/level/TrackPiece.h"
#include "game/level/TrackProps.h"
#include "game/props/EscapeHelicopter.h"

namespace game {
namespace {
eng::Ref<LevelManager> g_instance;
}

LevelManager* LevelManager::Instance() { return FindInstance(g_instance); }

void LevelManager::Awake() { g_instance = eng::Ref<LevelManager>(this); }

void LevelManager::Start() { StartCoroutine(InitializeLevelRoutine()); }

// Visits the object references and lists by hand, so a new reference field needs its own line
// here.
void LevelManager::RemapRefs(eng::RefRemap& r) {
  r(_objDictionary);
  r(thisNavBaker);
  r(playerControl);
  r(girlControl);
  r(levelBase);
  r(trackParent);
  r(propParent);
  r(aIParent);
  r(trackPieceList);
  r(trackPropList);
  r(aiList);
  r(camList);
}

// The level-scene builder makes fresh copies from the catalogue; an entry whose template is
// unknown is skipped (the catalogue has logged it).
void LevelManager::Loadlevel(const LevelDefinition& def) {
  // Clearing comes before the catalogue check, so a load that finds no catalogue leaves an emptied
  // level rather than the previous one.
  ClearLevel();
  levelID = def.levelID.value_or("");
  // A catalogue assigned to this manager takes precedence over the shared instance.
  ObjectDictionary* dict = _objDictionary ? _objDictionary.get() : ObjectDictionary::Instance();
  if (!dict) return;

  trackPieceList.clear();
  for (const TrackPieceEntry& e : def.trackPieces) {
    eng::GameObject* tpl = dict->GetTrack(e.trackID.value_or(""));
    if (!tpl) continue;
    eng::GameObject& copy = eng::Instantiate(*tpl);
    // The result is stored even when the copy lacks the component, so these lists can hold empty
    // references and readers must test each element.
    trackPieceList.emplace_back(copy.GetComponent<TrackPiece>());
    level_placement::Place(copy.transform(), trackParent.get(), e.position, std::nullopt);
  }

  trackPropList.clear();
  for (const PropEntry& e : def.trackProps) {
    eng::GameObject* tpl = dict->GetProp(e.propId.value_or(""));
    if (!tpl) continue;
    eng::GameObject& copy = eng::Instantiate(*tpl);
    trackPropList.emplace_back(copy.GetComponent<TrackProps>());
    level_placement::Place(copy.transform(), propParent.get(), e.position, e.yaw);
  }

  aiList.clear();
  for (const CrowdEntry& e : def.aiChars) {
    eng::GameObject* tpl = dict->GetAiChar(e.aiID.value_or(""));
    if (!tpl) continue;
    eng::GameObject& copy = eng::Instantiate(*tpl);
    AICharacterControl* ai = copy.GetComponent<AICharacterControl>();
    aiList.emplace_back(ai);
    if (ai) {
      ai->targetDetectRange = e.detectRange;
      ai->thisType = static_cast<AIType>(e.aiBehaviour);
    }
    // Parenting comes first, then hair and hat, and Place last, so the entry's position and yaw
    // are applied after the other changes to the copy.
    copy.transform().SetParent(aIParent.get(), true);
    if (ai) ai->SetHairAndHat(e.hairId, e.hatId);
    level_placement::Place(copy.transform(), aIParent.get(), e.position, e.yaw);
  }

  camList.clear();
  for (const CameraManEntry& e : def.camChars) {
    eng::GameObject* tpl = dict->GetCamChar(e.camID.value_or(""));
    if (!tpl) continue;
    eng::GameObject& copy = eng::Instantiate(*tpl);
    CameraManControl* cam = copy.GetComponent<CameraManControl>();
    camList.emplace_back(cam);
    // Camera men share the crowd's parent, which is why ClearLevel needs no separate pass for
    // them.
    copy.transform().SetParent(aIParent.get(), true);
    if (cam) cam->SetHairAndHat(e.hairId, e.hatId);
    level_placement::Place(copy.transform(), aIParent.get(), e.position, e.yaw);
    if (cam) cam->offsetPos = e.offsetPos;
  }

  if (eng::GameObject* tpl = dict->GetGirl(def.girlChar.girlId.value_or(""))) {
    eng::GameObject& copy = eng::Instantiate(*tpl);
    girlControl = eng::Ref<GirlCharacter>(copy.GetComponent<GirlCharacter>());
    copy.transform().SetParent(aIParent.get(), true);
    if (girlControl) girlControl->SetHair(def.girlChar.hairId);
    level_placement::Place(copy.transform(), aIParent.get(), def.girlChar.position, def.girlChar.yaw);
  }

  if (eng::GameObject* tpl = dict->GetPlayer(def.playerChar.playerId.value_or(""))) {
    eng::GameObject& copy = eng::Instantiate(*tpl);
    playerControl = eng::Ref<PlayerControl>(copy.GetComponent<PlayerControl>());
    // The player hangs under levelBase, not under one of the three parents ClearLevel empties, so
    // it is removed there by its own search.
    copy.transform().SetParent(levelBase.get(), true);
    if (playerControl) playerControl->SetHair(def.playerChar.hairId);
    level_placement::Place(copy.transform(), levelBase.get(), def.playerChar.position, def.playerChar.yaw);
  }

  // Just the box is set here; the mesh itself is built in InitializeLevelObjects.
  if (eng::NavMeshSurface* nav = thisNavBaker.get()) {
    nav->SetSize(def.navBaker.size);
    nav->SetCenter(def.navBaker.center);
  }
}

// The loop destroys child 0 until the count reaches zero, so three children take three passes.
// This relies on immediate destruction: a deferred one would leave the count unchanged and the
// loop would not end.
void LevelManager::ClearLevel() {
  for (eng::Transform* parent : {aIParent.get(), trackParent.get(), propParent.get()}) {
    if (!parent) continue;
    while (parent->childCount() > 0) eng::DestroyImmediate(&parent->GetChild(0)->gameObject());
  }
  if (eng::Transform* base = levelBase.get())
    if (PlayerControl* p = base->gameObject().GetComponentInChildren<PlayerControl>(true))
      eng::DestroyImmediate(&p->gameObject());
  aiList.clear();
  camList.clear();
  trackPropList.clear();
  trackPieceList.clear();
}

// The mesh is built first, so it is in place before the player, girl, crowd and camera men start.
void LevelManager::InitializeLevelObjects() {
  if (eng::NavMeshSurface* nav = thisNavBaker.get()) nav->BuildNavMesh();
  if (PlayerControl* p = playerControl.get()) p->InitPlayer();
  if (GirlCharacter* g = girlControl.get()) g->StartCoroutine(g->IdleRoutine());
  for (auto& ai : aiList)
    if (AICharacterControl* a = ai.get()) a->InitChar();
  for (auto& cam : camList)
    if (CameraManControl* c = cam.get()) c->InitChar();
}

eng::Routine LevelManager::InitializeLevelRoutine() {
  co_await GlobalClass::update_FixedUpdate;
  InitializeLevelObjects();
  co_await GlobalClass::update_FixedUpdate;
  // Set before the notification, so code reached from OnLevelLoadComplete already sees the level
  // as ready.
  isReady = true;
  if (GamePlayManager* gm = GamePlayManager::Instance()) gm->OnLevelLoadComplete();
}

// Without a prop parent or a helicopter below it the result is a default vector, which a caller
// cannot tell from a helicopter standing at that point.
eng::Vector3 LevelManager::EscapeCopterPos() const {
  if (eng::Transform* parent = propParent.get())
    if (EscapeHelicopter* heli = EscapeHelicopter::FindUnder(*parent)) return heli->transform().position();
  return {};
}

// Forwarded to the crowd alone; camera men, girl and player are not told.
void LevelManager::OnRewardVideo() {
  for (auto& ai : aiList)
    if (AICharacterControl* a = ai.get()) a->OnRewardVideo();
}

}  // namespace game
