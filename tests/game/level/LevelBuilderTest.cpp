/*
 * Tests how a parsed level definition becomes scene objects, through the two builders that take
 * one: LevelManager and GamePlayManager. Each test boots its own GameHarness to the menu and only
 * then fetches the managers. The builder tests pass kSmall through Parse to Loadlevel and compare
 * list sizes and child counts of the parents with it. The last two leave kSmall aside: one times a
 * loaded scene's readiness in physics steps, the other switches helicopters on and off under the
 * prop parent.
 */
#include <gtest/gtest.h>

#include "eng/core/Engine.h"
#include "eng/navigation/NavMeshSurface.h"
#include "eng/navigation/NavigationSystem.h"
#include "game/characters/PlayerControl.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/MainDirector.h"
#include "game/level/LevelManager.h"
#include "game/level/PoolManager.h"
#include "game/level/TemplatePool.h"
#include "game/level/TrackPiece.h"
#include "game/props/EscapeHelicopter.h"
#include "tests/game/support/GameHarness.h"

using testing_support::GameHarness;

namespace {

// Pass only text that parses. A rejection is recorded with the parser's message, but the
// dereference still follows, because gtest's fatal ASSERT macros cannot be used in a function that
// returns a value.
game::LevelDefinition Parse(const char* text) {
  auto r = game::ParseLevelDefinition(text, "test");
  EXPECT_TRUE(r) << r.error;
  return *r.definition;
}

// The child counts expected from both builders follow from these entries, so adding or removing
// one means changing them too. The prop's heading and x, the level id and the navigation box are
// also compared with literals further down.
const char* kSmall = R"({"level_id": "t",
  "TrackPiece": [{"TrackID": "RoadStart", "POS": {"x": 0, "y": 0, "z": 0}},
                 {"TrackID": "RoadEnd", "POS": {"x": 0, "y": 0, "z": 10}}],
  "TrackProp": [{"PropID": "Cone", "POS": {"x": 2, "y": 0, "z": 6}, "ROT": {"y": 90}}],
  "AiChar": [{"AiID": "Man1", "AiBehaviour": "1", "DetectRange": 6, "POS": {"x": 1, "y": 0, "z": 12}}],
  "CamChar": [{"CamID": "CameraMan", "POS": {"x": 3, "y": 0, "z": 20}, "OFF": {"x": 2, "y": 9, "z": 1}}],
  "GirlChar": {"GirlID": "Girl", "POS": {"x": 0, "y": 0, "z": 8}},
  "PlayerChar": {"playerID": "Player", "POS": {"x": 0, "y": 0, "z": 2}},
  "NavBaker": {"SIZE": {"x": 14, "y": 6, "z": 32}, "CENTER": {"x": 0, "y": 1, "z": 15}}})";

}  // namespace

TEST(LevelBuilder, BuildingTwiceGivesOneLevelAndCameraMenComeOnlyWhenNamed) {
  eng::Log::SetEcho(false);
  GameHarness game;
  ASSERT_TRUE(game.BootToMenu());
  game::LevelManager* level = game::LevelManager::Instance();
  game::LevelDefinition def = Parse(kSmall);
  level->Loadlevel(def);
  // Had the first build been left in place, the counts would be 4 pieces and 2 props. No frame
  // runs before they are read, so the old objects must have left their parents by the time
  // Loadlevel returns.
  level->Loadlevel(def);
  EXPECT_EQ(level->trackPieceList.size(), 2u);
  EXPECT_EQ(level->trackParent->childCount(), 2);
  EXPECT_EQ(level->propParent->childCount(), 1);
  EXPECT_EQ(level->aiList.size(), 1u);
  ASSERT_EQ(level->camList.size(), 1u);
  EXPECT_EQ(level->levelBase->childCount(), 1) << "one player";
  EXPECT_EQ(level->aIParent->childCount(), 3) << "crowd member, camera man and carried character";
  EXPECT_EQ(level->levelID, "t");
  EXPECT_NEAR(level->propParent->GetChild(0)->localEulerAngles().y, 90.f, 1e-3f);
  EXPECT_NEAR(level->propParent->GetChild(0)->position().x, 2.f, 1e-4f);

  // The list still holds the camera man of the previous build here, so this also shows that a
  // definition naming none empties it.
  def.camChars.clear();
  level->Loadlevel(def);
  EXPECT_TRUE(level->camList.empty());
}

TEST(LevelBuilder, MainSceneBuilderDrawsFromPoolsAndReusesThePlayer) {
  eng::Log::SetEcho(false);
  GameHarness game;
  ASSERT_TRUE(game.BootToMenu());
  auto* gm = game::GamePlayManager::Instance();
  auto* pools = game::PoolManager::instance();
  ASSERT_NE(pools, nullptr);
  // The boot scene gives the main-scene builder parents of its own.
  for (auto* field : {&gm->levelBase, &gm->trackParent, &gm->propParent, &gm->aIParent})
    *field = eng::Ref<eng::Transform>(
        eng::GameObject::Create("BuilderParent", &game.engine().scenes().PersistentScene()).transform());
  gm->Loadlevel(Parse(kSmall));
  ASSERT_TRUE(gm->playerControl);
  EXPECT_EQ(&gm->playerControl->transform(), pools->playerTrans.get()) << "in play the one player is reused";
  EXPECT_EQ(gm->trackPieceList.size(), 2u);
  EXPECT_EQ(gm->aiList.size(), 1u);
  // kSmall does name a camera man, so 2 rather than 3 shows that this builder passes over the
  // entry.
  EXPECT_EQ(gm->aIParent->childCount(), 2) << "no camera men in the main scene";
  gm->ClearLevel();
  // front() is read after clearing, so in play the list must keep its entries; outside play
  // ClearLevel empties it, as the next test expects.
  EXPECT_FALSE(gm->trackPieceList.front()->gameObject().activeSelf()) << "pieces go back to their pools";
}

// Outside play (the boot scene being edited) the main-scene builder makes fresh copies from the
// catalogue, the player included, and clearing destroys them: the pools are left as they were.
TEST(LevelBuilder, MainSceneBuilderOutsidePlayCopiesFromTheCatalogueAndClearingDestroys) {
  eng::Log::SetEcho(false);
  GameHarness game;
  ASSERT_TRUE(game.BootToMenu());
  auto* gm = game::GamePlayManager::Instance();
  auto* pools = game::PoolManager::instance();
  ASSERT_NE(pools, nullptr);
  for (auto* field : {&gm->levelBase, &gm->trackParent, &gm->propParent, &gm->aIParent})
    *field = eng::Ref<eng::Transform>(
        eng::GameObject::Create("BuilderParent", &game.engine().scenes().PersistentScene()).transform());
  // Has to be set before Loadlevel, which builds from the catalogue instead of the pools because
  // of it.
  gm->isInPlay = false;
  // Noted before the build, so that the end of the test can tell a player left alone from one that
  // was destroyed or moved under another parent.
  eng::Ref<eng::Transform> poolPlayer(pools->playerTrans.get());
  const eng::Transform* poolPlayerParent = poolPlayer->parent();

  game::LevelDefinition def = Parse(kSmall);
  gm->Loadlevel(def);
  gm->Loadlevel(def);  // building twice gives one level
  ASSERT_TRUE(gm->playerControl);
  EXPECT_NE(&gm->playerControl->transform(), poolPlayer.get()) << "a fresh player, not the pools' one";
  EXPECT_EQ(gm->levelBase->childCount(), 1);
  EXPECT_EQ(gm->trackParent->childCount(), 2);
  EXPECT_EQ(gm->propParent->childCount(), 1);
  EXPECT_EQ(gm->aIParent->childCount(), 2) << "crowd member and carried character; no camera men";
  ASSERT_EQ(gm->trackPieceList.size(), 2u);
  EXPECT_FALSE(gm->trackPieceList.front()->_pool) << "made from the catalogue, not drawn from a pool";
  EXPECT_NEAR(gm->propParent->GetChild(0)->localEulerAngles().y, 90.f, 1e-3f);
  EXPECT_EQ(gm->levelID, "t");

  // These references are taken while the manager still holds the objects, because ClearLevel
  // empties its lists. An eng::Ref tests false once its object is destroyed, which is what the two
  // checks after clearing rely on.
  eng::Ref<game::PlayerControl> player(gm->playerControl.get());
  eng::Ref<game::TrackPiece> piece(gm->trackPieceList.front().get());
  gm->ClearLevel();
  EXPECT_FALSE(player) << "the player copy is destroyed";
  EXPECT_FALSE(piece) << "the track copies are destroyed";
  EXPECT_EQ(gm->levelBase->childCount(), 0);
  EXPECT_EQ(gm->trackParent->childCount(), 0);
  EXPECT_EQ(gm->propParent->childCount(), 0);
  EXPECT_EQ(gm->aIParent->childCount(), 0);
  EXPECT_TRUE(gm->trackPieceList.empty() && gm->trackPropList.empty() && gm->aiList.empty());
  ASSERT_TRUE(poolPlayer) << "the pools' player is left alone";
  EXPECT_EQ(poolPlayer->parent(), poolPlayerParent);
}

// After Loadlevel the navigation box is the definition's, but the mesh is still the one of the
// layout before, until InitializeLevelObjects builds it.
TEST(LevelBuilder, TheNavigationBoxComesWithTheBuildAndTheMeshWithTheInitialisation) {
  eng::Log::SetEcho(false);
  GameHarness game;
  ASSERT_TRUE(game.BootToMenu());
  game::LevelManager* level = game::LevelManager::Instance();
  eng::NavMesh& mesh = eng::NavigationSystem::Get().mesh();
  // The count must be above zero, or an unbuilt mesh would pass as an unchanged one further down.
  const int polygonsOfLevel1 = mesh.PolygonCount();
  ASSERT_GT(polygonsOfLevel1, 0);
  // Read before Loadlevel, which replaces the props that the position is taken from.
  const eng::Vector3 farOnLevel1 = level->EscapeCopterPos();

  level->Loadlevel(Parse(kSmall));
  EXPECT_EQ(level->thisNavBaker->size(), (eng::Vector3{14, 6, 32}));
  EXPECT_EQ(level->thisNavBaker->center(), (eng::Vector3{0, 1, 15}));
  EXPECT_EQ(mesh.PolygonCount(), polygonsOfLevel1) << "the mesh is not built by Loadlevel";
  EXPECT_EQ(mesh.FindPath({0, 0, 2}, {farOnLevel1.x, 0, farOnLevel1.z}).status, eng::NavPathStatus::Complete)
      << "it still reaches the far end of the first level's course";

  level->InitializeLevelObjects();
  EXPECT_NE(mesh.PolygonCount(), polygonsOfLevel1) << "now it is the new layout's";
  EXPECT_NE(mesh.FindPath({0, 0, 2}, {farOnLevel1.x, 0, farOnLevel1.z}).status, eng::NavPathStatus::Complete)
      << "the small course ends long before the first level's helicopter";
}

// A loaded level scene reports to the lifecycle once, two physics steps after its manager's first
// frame began: one step before the content is initialised, one after.
TEST(LevelBuilder, ALevelSceneReportsOnceTwoPhysicsStepsAfterItsFirstFrameBegins) {
  eng::Log::SetEcho(false);
  GameHarness game;
  ASSERT_TRUE(game.BootToMenu());
  auto* gm = game::GamePlayManager::Instance();
  auto* director = game::MainDirector::instance();
  ASSERT_TRUE(gm->InitializeLevel(false, 1));
  ASSERT_TRUE(game.RunUntil([&] { return game.ActiveSceneName() == "Level 2"; }, 5)) << "the scene switch";
  game::LevelManager* level = game::LevelManager::Instance();
  ASSERT_NE(level, nullptr);
  // The timing below only means something if the scene switch is noticed before the level is
  // ready.
  ASSERT_FALSE(level->isReady);
  const int sweeps = director->assetSweeps;
  const double firstFrameBegins = game.engine().time().fixedTime;
  // Adding 0.5 before the cast rounds to the nearest whole step. If the step were 0.02, an elapsed
  // 0.0399 would give 1.995, which the cast alone cuts to 1; with the 0.5 it becomes 2.
  auto stepsSince = [&] {
    return static_cast<int>((game.engine().time().fixedTime - firstFrameBegins) / game.engine().time().fixedDeltaTime +
                            0.5);
  };
  // -1 stands for not reported yet. If the level does not become ready within 30 frames it stays
  // -1, and the check after the loop fails.
  int stepsAtReport = -1;
  for (int frame = 0; frame < 30 && stepsAtReport < 0; ++frame) {
    game.Frames(1);
    if (level->isReady) stepsAtReport = stepsSince();
    else EXPECT_LT(stepsSince(), 2) << "not ready after two physics steps";
  }
  EXPECT_EQ(stepsAtReport, 2);
  EXPECT_EQ(director->assetSweeps, sweeps + 1) << "the lifecycle heard of the load";
  game.Frames(60);
  EXPECT_EQ(director->assetSweeps, sweeps + 1) << "and only once";
}

// The helicopter's position is that of the first active helicopter among the props: one that is
// switched off, or that stands elsewhere in the scene, is passed over.
TEST(LevelBuilder, EscapeCopterPosTakesTheFirstActiveHelicopterAmongTheProps) {
  eng::Log::SetEcho(false);
  GameHarness game;
  ASSERT_TRUE(game.BootToMenu());
  game::LevelManager* level = game::LevelManager::Instance();
  game::EscapeHelicopter* own = game::EscapeHelicopter::FindUnder(*level->propParent);
  ASSERT_NE(own, nullptr);
  const eng::Vector3 ownPos = own->transform().position();
  // Zero is the expected answer when no helicopter qualifies, so the level's own one must stand
  // somewhere else for the cases to differ.
  ASSERT_NE(ownPos, eng::Vector3::Zero());

  // Stays active throughout but is not placed under propParent. A search of the whole scene would
  // return its {5, 1, 7} in the last case instead of zero.
  eng::GameObject& elsewhere = eng::GameObject::Create("Elsewhere");
  elsewhere.transform().SetPosition({5, 1, 7});
  elsewhere.AddComponent<game::EscapeHelicopter>();
  eng::GameObject& laterProp = eng::GameObject::Create("LaterProp", *level->propParent);
  laterProp.transform().SetPosition({-3, 2, 9});
  laterProp.AddComponent<game::EscapeHelicopter>();
  laterProp.SetActive(false);

  struct Case {
    const char* what;
    bool ownActive, laterActive;
    eng::Vector3 expected;
  };
  for (Case c : {Case{"the level's own helicopter", true, false, ownPos},
                 Case{"the level's own one first, before a later active one", true, true, ownPos},
                 Case{"the level's own one switched off: the later prop", false, true, {-3, 2, 9}},
                 Case{"none active among the props: the one elsewhere is not taken", false, false, {}}}) {
    SCOPED_TRACE(c.what);
    own->gameObject().SetActive(c.ownActive);
    laterProp.SetActive(c.laterActive);
    EXPECT_EQ(level->EscapeCopterPos(), c.expected);
  }
  own->gameObject().SetActive(true);
}
