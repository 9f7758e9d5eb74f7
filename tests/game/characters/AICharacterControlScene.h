#pragma once
// A small level for the crowd, camera-man and obstacle tests: a flat ground with a baked
// navigation mesh, a stand-in player (the real PlayerControl on a capsule, no joystick), copies of
// the real templates, and a host component that runs the arming routine the way the level
// lifecycle does.
#include <gtest/gtest.h>

#include <string_view>

#include "content/templates/Templates.h"
#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/navigation/NavMeshSurface.h"
#include "eng/physics/BoxCollider.h"
#include "eng/physics/CapsuleCollider.h"
#include "eng/physics/Rigidbody.h"
#include "game/characters/AICharacterControl.h"
#include "game/characters/PlayerControl.h"

namespace chase_test {

// Stands in for the level lifecycle's component, on which the arming routines run.
class RoutineHost : public eng::Component {
 public:
  ENG_COMPONENT(RoutineHost)
};

class ChaseScene : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetEcho(false);
    game::PlayerControl::ResetHooks();
    engine.scenes().Register("Level", [](eng::Scene&) {});
    engine.scenes().LoadScene("Level");
    engine.Frame();

    eng::GameObject& ground = eng::GameObject::Create("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<eng::BoxCollider>().SetSize({80, 1, 80});

    eng::GameObject& nav = eng::GameObject::Create("NavBaker");
    surface = &nav.AddComponent<eng::NavMeshSurface>();
    surface->SetSize({80, 6, 80});
    surface->SetCenter({0, 1, 0});
    // Before any character exists: a kinematic body would be baked in as a block.
    ASSERT_EQ(surface->BuildNavMesh().status, eng::NavBuildStatus::Built);

    host = &eng::GameObject::Create("GamePlayManager").AddComponent<RoutineHost>();
    crowdTemplates = content::MakeCrowdTemplates(engine);
  }
  void TearDown() override { eng::Log::SetEcho(true); }

  // The player: layer 7, a kinematic capsule moved by hand, the mid-spine 1.2 up.
  game::PlayerControl& MakePlayer(eng::Vector3 at) {
    eng::GameObject& go = eng::GameObject::Create("Player");
    go.SetLayer(game::PlayerControl::kPlayerLayer);
    go.transform().SetPosition(at);
    auto& capsule = go.AddComponent<eng::CapsuleCollider>();
    capsule.SetHeight(1.8f);
    capsule.SetRadius(0.3f);
    capsule.SetCenter({0, 0.9f, 0});
    go.AddComponent<eng::Rigidbody>().SetIsKinematic(true);
    eng::GameObject& spine = eng::GameObject::Create("MidSpine", go.transform());
    spine.transform().SetLocalPosition({0, 1.2f, 0});
    auto& player = go.AddComponent<game::PlayerControl>();
    player.mainCollider = eng::Ref<eng::Collider>(capsule);
    player.playerMidSpine = eng::Ref<eng::Transform>(spine.transform());
    player.InitPlayer();
    return player;
  }

  eng::GameObject& Template(std::string_view id) {
    for (eng::GameObject* t : crowdTemplates)
      if (t->name() == id) return *t;
    ADD_FAILURE() << "no crowd template " << id;
    return *crowdTemplates.front();
  }

  // A crowd member placed as the level builder places one, started and initialised. It faces -z
  // unless told otherwise, that is toward a player standing at a smaller z.
  game::AICharacterControl& Member(std::string_view id, eng::Vector3 at, game::AIType type, float yaw = 180,
                                   float detectRange = 5) {
    eng::GameObject& go = eng::Instantiate(Template(id));
    go.transform().SetPosition(at);
    go.transform().SetLocalEulerAngles({0, yaw, 0});
    auto* ai = go.GetComponent<game::AICharacterControl>();
    ai->thisType = type;
    ai->targetDetectRange = detectRange;
    engine.Frame();  // Start
    ai->InitChar();
    return *ai;
  }

  void Arm(game::AICharacterControl& ai, game::PlayerControl& player) {
    host->StartCoroutine(ai.OnChaseTarget(player.transform()));
  }

  void Seconds(float s) { engine.RunFrames(static_cast<int64_t>(s * 60.f + 0.5f)); }
  // Frames until `done` holds; false when `maxSeconds` passed first.
  template <class F>
  bool Until(F done, float maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
      if (done()) return true;
      engine.Frame();
    }
    return done();
  }

  eng::Engine engine{eng::EngineConfig{}};
  eng::NavMeshSurface* surface = nullptr;
  RoutineHost* host = nullptr;
  std::vector<eng::GameObject*> crowdTemplates;
};

}  // namespace chase_test
