#pragma once
// An engine with an empty scene and builders for physics objects, plus a component that writes
// down every contact step it receives ("TriggerEnter:Other", "CollisionExit:Other", ...).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "eng/core/Engine.h"
#include "eng/physics/BoxCollider.h"
#include "eng/physics/CapsuleCollider.h"
#include "eng/physics/Collision.h"
#include "eng/physics/Physics.h"
#include "eng/physics/PhysicsSystem.h"
#include "eng/physics/Rigidbody.h"
#include "eng/physics/SphereCollider.h"

namespace physics_test {

using namespace eng;

class ContactLog : public Component {
 public:
  ENG_COMPONENT(ContactLog)
  std::vector<std::string> lines;
  std::vector<Collision> collisions;
  // Runs after the line is written; a test's way to act inside a contact step.
  std::function<void(const std::string& kind, Collider& other)> onContact;

  void OnTriggerEnter(Collider& o) override { Note("TriggerEnter", o); }
  void OnTriggerStay(Collider& o) override { Note("TriggerStay", o); }
  void OnTriggerExit(Collider& o) override { Note("TriggerExit", o); }
  void OnCollisionEnter(const Collision& c) override { NoteCollision("CollisionEnter", c); }
  void OnCollisionStay(const Collision& c) override { NoteCollision("CollisionStay", c); }
  void OnCollisionExit(const Collision& c) override { NoteCollision("CollisionExit", c); }

  int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }

 private:
  void Note(const std::string& kind, Collider& other) {
    lines.push_back(kind + ":" + other.gameObject().name());
    if (onContact) onContact(kind, other);
  }
  void NoteCollision(const std::string& kind, const Collision& c) {
    collisions.push_back(c);
    Note(kind, *c.collider);
  }
};

class PhysicsComponentsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    engine.scenes().Register("Empty", [](Scene&) {});
    engine.scenes().LoadScene("Empty");
    engine.Frame();
  }
  void TearDown() override { Log::SetEcho(true); }

  // A static slab whose top is y = 0.
  GameObject& Ground(int layer = 0) {
    GameObject& go = GameObject::Create("Ground");
    go.SetLayer(layer);
    go.transform().SetPosition({0, -0.5f, 0});
    go.AddComponent<BoxCollider>().SetSize({100, 1, 100});
    return go;
  }

  GameObject& BodyObject(const std::string& name, Vector3 position, bool kinematic = false) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(position);
    go.AddComponent<Rigidbody>().SetIsKinematic(kinematic);
    return go;
  }

  // Frames until `steps` physics steps have run (frames last 1/60 s, steps 1/50 s).
  void Steps(int steps) {
    const double until = engine.time().fixedTime + steps * 0.02 - 1e-6;
    while (engine.time().fixedTime < until) engine.Frame();
  }

  Engine engine{EngineConfig{}};
};

}  // namespace physics_test
