// A level scene "Level N": its manager, the parents of its content and its navigation surface,
// then the content built from the level's definition with the level-scene builder.
#include "content/Content.h"
#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/navigation/NavMeshSurface.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GlobalClass.h"
#include "game/level/LevelManager.h"
#include "game/level/ObjectDictionary.h"

namespace content {

void BuildLevelScene(eng::Scene&, int levelIndex, const std::filesystem::path& contentDir) {
  using eng::GameObject;
  GameObject& root = GameObject::Create("LevelManager");
  game::LevelManager& level = root.AddComponent<game::LevelManager>();
  eng::NavMeshSurface& nav = root.AddComponent<eng::NavMeshSurface>();
  nav.SetNotWalkableLayers(1u << kCrashLayer);
  // Courses are flat roads: coarse cells bake a 100 m level in a few milliseconds and still
  // leave the gaps between props (2 m and more) open. Rails and walls edge every course, and at a
  // drop the erosion by the agent radius keeps agents on the road, so the ledge filter (a
  // seventh of the bake) is left out.
  eng::NavBuildSettings bake;
  bake.cellSize = 0.25f;
  bake.cellHeight = 0.2f;
  bake.filterLedges = false;
  nav.SetBuildSettings(bake);
  level.thisNavBaker = eng::Ref<eng::NavMeshSurface>(nav);
  level._objDictionary = eng::Ref<game::ObjectDictionary>(game::ObjectDictionary::Instance());
  level.levelBase = eng::Ref<eng::Transform>(GameObject::Create("LevelBase").transform());
  level.trackParent = eng::Ref<eng::Transform>(GameObject::Create("TrackParent").transform());
  level.propParent = eng::Ref<eng::Transform>(GameObject::Create("PropParent").transform());
  level.aIParent = eng::Ref<eng::Transform>(GameObject::Create("AIParent").transform());

  // The lifecycle parsed this level's definition when it asked for the scene; a scene loaded any
  // other way reads its own file.
  game::GamePlayManager* gm = game::GamePlayManager::Instance();
  if (gm && gm->m_currLevelJson && game::GlobalClass::currLevelIndex == levelIndex) {
    level.Loadlevel(*gm->m_currLevelJson);
    return;
  }
  game::LevelDefinitionResult read =
      game::ReadLevelDefinitionFile(LevelDefinitionPath(contentDir, levelIndex).string());
  if (read) level.Loadlevel(*read.definition);
}

}  // namespace content
