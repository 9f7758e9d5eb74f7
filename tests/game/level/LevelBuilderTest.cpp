#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/characters/PlayerControl.h"
#include "game/flow/GamePlayManager.h"
#include "game/level/LevelManager.h"
#include "game/level/PoolManager.h"
#include "game/level/TemplatePool.h"
#include "game/level/TrackPiece.h"
#include "tests/game/support/GameHarness.h"

using testing_support::GameHarness;

namespace {

game::LevelDefinition Parse(const char* text) {
  auto r = game::ParseLevelDefinition(text, "test");
  EXPECT_TRUE(r) << r.error;
  return *r.definition;
}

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
    *field = eng::Ref<eng::Transform>(eng::GameObject::Create("BuilderParent", &game.engine().scenes().PersistentScene()).transform());
  gm->Loadlevel(Parse(kSmall));
  ASSERT_TRUE(gm->playerControl);
  EXPECT_EQ(&gm->playerControl->transform(), pools->playerTrans.get()) << "in play the one player is reused";
  EXPECT_EQ(gm->trackPieceList.size(), 2u);
  EXPECT_EQ(gm->aiList.size(), 1u);
  EXPECT_EQ(gm->aIParent->childCount(), 2) << "no camera men in the main scene";
  gm->ClearLevel();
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
    *field = eng::Ref<eng::Transform>(eng::GameObject::Create("BuilderParent", &game.engine().scenes().PersistentScene()).transform());
  gm->isInPlay = false;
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
