/*
 * Sets up a clean engine, scene and ground for each test and offers helpers that place characters,
 * push the stick and let time pass. SetUp clears the static game state before anything is created,
 * and TearDown clears it again. A test places its actors with the Make helpers, steers with Stick,
 * then advances with Seconds or Until, both of which count in frames of a sixtieth of a second.
 */
#pragma once
// A small course for the player, carried-character, helicopter and camera tests: a flat ground
// (its top at height 0, 80 units square) in a loaded scene, and copies of the real player, girl
// and helicopter templates placed the way a level places them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/templates/Templates.h"
#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/input/VirtualAxes.h"
#include "eng/physics/BoxCollider.h"
#include "game/characters/GirlCharacter.h"
#include "game/characters/PlayerControl.h"
#include "game/characters/ThirdPersonCharacter.h"
#include "game/characters/ThirdPersonUserControl.h"
#include "game/flow/EventBroker.h"
#include "game/flow/GlobalClass.h"
#include "game/props/EscapeHelicopter.h"

namespace player_test {

class PlayerScene : public ::testing::Test {
 protected:
  // The hooks, events and global settings are static and outlive a test, so they are reset before
  // the scene loads. The ground is created only after the load and one frame, as part of the
  // running scene.
  void SetUp() override {
    eng::Log::SetEcho(false);
    game::GlobalClass::ResetToDefaults();
    game::EventBroker::ClearAll();
    game::PlayerControl::ResetHooks();
    game::GirlCharacter::femaleDistressClip = nullptr;
    engine.scenes().Register("Level", [](eng::Scene&) {});
    engine.scenes().LoadScene("Level");
    engine.Frame();
    ground = &eng::GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<eng::BoxCollider>().SetSize({80, 1, 80});
  }
  // Derived fixtures install callbacks that capture the fixture itself. They are dropped here,
  // while it still exists, so none is left pointing at a destroyed test.
  void TearDown() override {
    game::PlayerControl::ResetHooks();
    game::GirlCharacter::femaleDistressClip = nullptr;
    game::EventBroker::ClearAll();
    eng::Log::SetEcho(true);
  }

  // The player as a level has him: copied, placed, a frame later initialised.
  game::PlayerControl& MakePlayer(eng::Vector3 at = {}, float yaw = 0) {
    eng::GameObject& go = eng::Instantiate(content::MakePlayerTemplate(engine));
    go.transform().SetPosition(at);
    go.transform().SetLocalEulerAngles({0, yaw, 0});
    auto* player = go.GetComponent<game::PlayerControl>();
    // The copy is inactive until InitPlayer, so this comes before the frame; otherwise he would
    // sit that frame out.
    player->InitPlayer();
    engine.Frame();
    return *player;
  }
  // The default yaw of 180 turns her to face -z, towards a player who comes from the origin with
  // yaw 0.
  game::GirlCharacter& MakeGirl(eng::Vector3 at, float yaw = 180) {
    eng::GameObject& go = eng::Instantiate(*content::MakeGirlTemplates(engine).front());
    go.transform().SetPosition(at);
    go.transform().SetLocalEulerAngles({0, yaw, 0});
    engine.Frame();
    return *go.GetComponent<game::GirlCharacter>();
  }
  game::EscapeHelicopter& MakeHeli(eng::Vector3 at) {
    eng::GameObject& go = eng::Instantiate(content::MakeHelicopterTemplate(engine));
    go.transform().SetPosition(at);
    engine.Frame();
    return *go.GetComponent<game::EscapeHelicopter>();
  }

  // The axes are static and hold their value from frame to frame, so he keeps running until a test
  // calls Stick(0, 0).
  static void Stick(float h, float v) {
    eng::VirtualAxes::Set(game::ThirdPersonUserControl::kHorizontalAxis, h);
    eng::VirtualAxes::Set(game::ThirdPersonUserControl::kVerticalAxis, v);
  }
  // Adding a half rounds to the nearest frame: 2.1 seconds become 126.5 and then 126 frames, even
  // if the float product lands just below 126.
  void Seconds(float s) { engine.RunFrames(static_cast<int64_t>(s * 60.f + 0.5f)); }
  template <class F>
  bool Until(F done, float maxSeconds) {
    // The condition is tested before each frame and once more after the last, so 3 seconds mean up
    // to 180 frames and 181 tests. It must tolerate repeated calls, and one that already holds
    // costs no frame.
    for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
      if (done()) return true;
      engine.Frame();
    }
    return done();
  }

  eng::Engine engine{eng::EngineConfig{}};
  eng::GameObject* ground = nullptr;
};

}  // namespace player_test
