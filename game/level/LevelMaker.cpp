/*
 * Takes a level from a path to a built scene: the file is parsed into a definition, then passed to
 * whichever builder isMainScene selects. ClearLevel follows the same switch, so loading and
 * clearing act on the same builder as long as the flag is unchanged.
 */
#include "game/level/LevelMaker.h"

#include <filesystem>

#include "eng/core/GameObject.h"
#include "eng/core/Log.h"
#include "game/Instance.h"
#include "game/flow/GamePlayManager.h"
#include "game/level/LevelManager.h"

namespace game {
namespace {
eng::Ref<LevelMaker> g_instance;
}

LevelMaker* LevelMaker::instance() { return FindInstance(g_instance); }

void LevelMaker::Awake() { g_instance = eng::Ref<LevelMaker>(this); }

GamePlayManager* LevelMaker::GetGameplay() {
  // Looked up on first use and again while the reference is empty, so a builder added later is
  // still found.
  if (!thisGameManager) thisGameManager = eng::Ref<GamePlayManager>(gameObject().GetComponent<GamePlayManager>());
  return thisGameManager.get();
}

LevelManager* LevelMaker::GetLevel() {
  if (!thisLevel) thisLevel = eng::Ref<LevelManager>(gameObject().GetComponent<LevelManager>());
  return thisLevel.get();
}

bool LevelMaker::LoadLevelAtPath(const std::string& path) {
  std::string stem = std::filesystem::path(path).stem().string();
  LevelDefinitionResult read = ReadLevelDefinitionFile(path);
  // A rejected file returns before a builder is touched, so the level already standing stays as it
  // was.
  if (!read) {
    eng::Log::Error("LevelMaker: " + read.error, &gameObject());
    return false;
  }
  if (isMainScene) {
    GamePlayManager* gm = GetGameplay();
    if (!gm) return false;
    gm->levelID = stem;
    gm->Loadlevel(*read.definition);
  } else {
    LevelManager* lm = GetLevel();
    if (!lm) return false;
    lm->levelID = stem;
    lm->Loadlevel(*read.definition);
  }
  return true;
}

void LevelMaker::ClearLevel() {
  if (isMainScene) {
    if (GamePlayManager* gm = GetGameplay()) gm->ClearLevel();
  } else if (LevelManager* lm = GetLevel()) {
    lm->ClearLevel();
  }
}

}  // namespace game
