// Navigation at level scale: crowds chasing a moving target over a 14 x 120 course with crash
// blocks, the same chase with full characters (agent, kinematic body, capsule, animator), and
// the bake of a 40-piece track.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/templates/TrackTemplates.h"
#include "eng/animation/Animator.h"
#include "eng/animation/AnimatorControllerBuilder.h"
#include "eng/core/Engine.h"
#include "eng/navigation/NavCrowd.h"
#include "eng/navigation/NavMeshAgent.h"
#include "eng/navigation/NavMeshSurface.h"
#include "eng/navigation/NavigationSystem.h"
#include "eng/physics/BoxCollider.h"
#include "eng/physics/CapsuleCollider.h"
#include "eng/physics/Rigidbody.h"

namespace {

using eng::GameObject;
using eng::Vector3;

constexpr int kCrashLayer = 6;
constexpr float kCourseWidth = 14.f;
constexpr float kCourseLength = 120.f;
constexpr float kRunnerSpeed = 5.f;  // the target runs the course to and fro at about a player's pace
constexpr float kFrame = 1.f / 60.f;

// The runner the crowd chases: up and down the course, weaving from side to side.
class RunningTarget : public eng::Component {
 public:
  ENG_COMPONENT(RunningTarget)
  void Update() override {
    const float t = eng::Time::time();
    transform().SetPosition(Where(t));
  }
  static Vector3 Where(float t) {
    const float span = kCourseLength - 20.f;
    const float run = std::fmod(t * kRunnerSpeed, 2.f * span);
    const float z = 10.f + (run < span ? run : 2.f * span - run);
    return {4.f * std::sin(0.7f * t), 0, z};
  }
};

// What a chaser does each frame in the game: head for the runner's current position, and let
// its legs know how fast it goes.
class Chaser : public eng::Component {
 public:
  ENG_COMPONENT(Chaser)
  eng::Ref<eng::Transform> target;
  eng::Ref<eng::NavMeshAgent> agent;
  eng::Ref<eng::Animator> animator;
  void Update() override {
    eng::NavMeshAgent* a = agent.get();
    eng::Transform* t = target.get();
    if (!a || !t) return;
    a->SetDestination(t->position());
    if (eng::Animator* anim = animator.get())
      anim->SetFloat(kForward, a->velocity().Magnitude() / a->speed(), 0.1f, eng::Time::deltaTime());
  }
  static constexpr int kForward = eng::AnimatorHash("Forward");
};

// A crowd member's state machine: locomotion, idles and a dive, as the chasing crowd has them.
std::shared_ptr<const eng::AnimatorController> ChaserController() {
  eng::AnimatorControllerBuilder b("Chaser");
  b.Float("Forward").Float("Turn").Float("IdleIndex").Trigger("SetIdle").Trigger("ResetIdle").Trigger("Dive");
  b.Layer("Base");
  b.State("Grounded").Clip("Locomotion", 0.8f).Speed(1.f, "Forward");
  for (int i = 1; i <= 4; ++i)
    b.State("Idle" + std::to_string(i)).Clip("Idle" + std::to_string(i), 2.f + 0.25f * i, false);
  b.State("Dive").Clip("Dive", 1.1f, false);
  b.TransitionFromAny("Dive").When("Dive").Blend(0.1f);
  b.TransitionFromAny("Grounded").When("ResetIdle").Blend(0.15f);
  for (int i = 1; i <= 4; ++i) {
    const std::string idle = "Idle" + std::to_string(i);
    b.Transition("Grounded", idle).When("SetIdle").WhenEquals("IdleIndex", static_cast<float>(i)).Blend(0.2f);
    b.Transition(idle, "Grounded").ExitTime(1).Blend(0.2f);
  }
  return b.Build();
}

GameObject& StaticBox(const char* name, Vector3 centre, Vector3 size, int layer = 0) {
  GameObject& go = GameObject::Create(name);
  go.SetLayer(layer);
  go.transform().SetPosition(centre);
  go.AddComponent<eng::BoxCollider>().SetSize(size);
  return go;
}

// A level-sized course: twelve 10 m slabs (top at y = 0) and four crash-layer blocks to go around.
eng::NavMeshSurface& BuildCourse() {
  for (int i = 0; i < 12; ++i) StaticBox("Road", {0, -0.5f, 5.f + 10.f * static_cast<float>(i)}, {kCourseWidth, 1, 10});
  StaticBox("Block", {-3.f, 0.75f, 25.f}, {3, 1.5f, 1.5f}, kCrashLayer);
  StaticBox("Block", {3.5f, 0.75f, 50.f}, {4, 1.5f, 1.5f}, kCrashLayer);
  StaticBox("Block", {-2.f, 1.f, 75.f}, {5, 2, 1}, kCrashLayer);
  StaticBox("Block", {2.5f, 0.75f, 100.f}, {3, 1.5f, 2}, kCrashLayer);
  GameObject& root = GameObject::Create("NavSurface");
  auto& surface = root.AddComponent<eng::NavMeshSurface>();
  surface.SetSize({kCourseWidth, 8, kCourseLength + 4});
  surface.SetCenter({0, 1, kCourseLength / 2});
  surface.SetNotWalkableLayers(1u << kCrashLayer);
  return surface;
}

// Where the i-th of the crowd starts: scattered over the whole course, the same every run.
Vector3 StartPoint(int i) {
  uint32_t h = static_cast<uint32_t>(i) * 2654435761u;
  const float u = static_cast<float>((h >> 8) & 0xffff) / 65535.f;
  h = h * 1103515245u + 12345u;
  const float v = static_cast<float>((h >> 8) & 0xffff) / 65535.f;
  return {-5.5f + 11.f * u, 0, 3.f + (kCourseLength - 6.f) * v};
}

struct ChaseScene {
  // `characters`: each chaser also gets a kinematic body, a capsule and an animator.
  ChaseScene(int count, bool characters) {
    eng::Log::SetEcho(false);
    engine.scenes().Register("Course", [](eng::Scene&) {});
    engine.scenes().LoadScene("Course");
    engine.Frame();
    BuildCourse().BuildNavMesh();
    GameObject& runner = GameObject::Create("Runner");
    runner.transform().SetPosition(RunningTarget::Where(0));
    runner.AddComponent<RunningTarget>();
    auto controller = characters ? ChaserController() : nullptr;
    for (int i = 0; i < count; ++i) {
      GameObject& go = GameObject::Create("Chaser");
      go.transform().SetPosition(StartPoint(i));
      auto& chaser = go.AddComponent<Chaser>();
      chaser.target = eng::Ref<eng::Transform>(runner.transform());
      if (characters) {
        auto& body = go.AddComponent<eng::Rigidbody>();
        body.SetMass(70);
        body.SetIsKinematic(true);
        body.SetUseGravity(false);
        body.SetFreezeRotation(eng::AxisLock::All());
        auto& capsule = go.AddComponent<eng::CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.8f);
        capsule.SetCenter({0, 0.9f, 0});
        chaser.animator = eng::Ref<eng::Animator>(go.AddComponent<eng::Animator>(controller));
      }
      auto& agent = go.AddComponent<eng::NavMeshAgent>();
      agent.SetSpeed(3.5f);
      agent.SetAcceleration(12);
      agent.SetStoppingDistance(1.f);
      agent.SetRadius(0.3f);
      agent.SetHeight(1.8f);
      agents.push_back(&agent);
      chaser.agent = eng::Ref<eng::NavMeshAgent>(agent);
    }
    // Two seconds of chase first, so the crowd is strung out behind the runner.
    engine.RunFrames(120);
  }

  int OnMesh() const {
    int n = 0;
    for (const eng::NavMeshAgent* a : agents) n += a->isOnNavMesh() ? 1 : 0;
    return n;
  }

  eng::Engine engine{eng::EngineConfig{}};
  std::vector<eng::NavMeshAgent*> agents;
};

// One engine frame of a scene that holds only the course, the runner and the crowd: each
// chaser's new destination, the crowd update and the agents' write-back to their objects.
void BM_CrowdUpdate(benchmark::State& state) {
  ChaseScene scene(static_cast<int>(state.range(0)), false);
  for (auto _ : state) scene.engine.Frame();
  state.counters["onMesh"] = scene.OnMesh();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CrowdUpdate)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The engine's crowd on its own, sized for the whole crowd: the same chase without the
// components (new destinations, then one update of 1/60 s).
void BM_NavCrowdUpdate(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  eng::Log::SetEcho(false);
  eng::Engine engine{eng::EngineConfig{}};
  engine.scenes().Register("Course", [](eng::Scene&) {});
  engine.scenes().LoadScene("Course");
  engine.Frame();
  BuildCourse().BuildNavMesh();
  eng::NavCrowd crowd(eng::NavigationSystem::Get().mesh(), count);
  eng::NavAgentParams params;
  params.speed = 3.5f;
  params.acceleration = 12;
  params.stoppingDistance = 1.f;
  std::vector<eng::NavAgentId> ids;
  for (int i = 0; i < count; ++i) ids.push_back(crowd.AddAgent(StartPoint(i), params));
  float t = 0;
  auto frame = [&] {
    t += kFrame;
    const Vector3 goal = RunningTarget::Where(t);
    for (eng::NavAgentId id : ids) crowd.SetDestination(id, goal);
    crowd.Update(kFrame);
  };
  for (int i = 0; i < 120; ++i) frame();
  for (auto _ : state) frame();
  int onMesh = 0;
  for (eng::NavAgentId id : ids) onMesh += crowd.IsOnNavMesh(id) ? 1 : 0;
  state.counters["onMesh"] = onMesh;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NavCrowdUpdate)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Full engine frames of the chase with complete characters: physics steps moving the kinematic
// bodies, the crowd, the chasers' Update and the animators.
void BM_ChaseFrame_Characters(benchmark::State& state) {
  ChaseScene scene(static_cast<int>(state.range(0)), true);
  for (auto _ : state) scene.engine.Frame();
  state.counters["onMesh"] = scene.OnMesh();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ChaseFrame_Characters)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A course of 40 of the game's track pieces, Road10 and Road20 in turn (600 m), with a surface
// over all of it.
struct TrackCourse {
  TrackCourse() {
    eng::Log::SetEcho(false);
    engine.scenes().Register("Track", [](eng::Scene&) {});
    engine.scenes().LoadScene("Track");
    engine.Frame();
    std::vector<GameObject*> templates = content::MakeTrackTemplates(engine);
    const GameObject* road10 = templates[1];
    const GameObject* road20 = templates[2];
    for (int i = 0; i < 40; ++i) {
      const bool shortPiece = i % 2 == 0;
      eng::Instantiate(shortPiece ? *road10 : *road20, {0, 0, length}, eng::Quaternion::Identity());
      length += shortPiece ? 10.f : 20.f;
    }
    engine.Frame();
    surface = &GameObject::Create("NavSurface").AddComponent<eng::NavMeshSurface>();
    // The bake the level scenes use (content/scenes/LevelScene.cpp): coarse cells, no ledge
    // filter, a low box.
    eng::NavBuildSettings bake;
    bake.cellSize = 0.25f;
    bake.cellHeight = 0.2f;
    bake.filterLedges = false;
    surface->SetBuildSettings(bake);
    surface->SetSize({content::kTrackWidth + 2, 5, length + 4});
    surface->SetCenter({0, 1.5f, length / 2});
    surface->SetNotWalkableLayers(1u << kCrashLayer);
  }

  eng::Engine engine{eng::EngineConfig{}};
  eng::NavMeshSurface* surface = nullptr;
  float length = 0;
};

// The bake of the 40-piece course: gathering the colliders and building the mesh.
void BM_NavMeshBuild_Track40(benchmark::State& state) {
  TrackCourse course;
  eng::NavBuildResult last;
  for (auto _ : state) last = course.surface->BuildNavMesh();
  if (last.status != eng::NavBuildStatus::Built) state.SkipWithError("the track did not bake");
  state.counters["polygons"] = last.polygonCount;
  state.counters["length_m"] = course.length;
}
BENCHMARK(BM_NavMeshBuild_Track40)->Unit(benchmark::kMillisecond);

// The gathering of the colliders alone, the part of the bake before Recast.
void BM_NavMeshCollect_Track40(benchmark::State& state) {
  TrackCourse course;
  for (auto _ : state) benchmark::DoNotOptimize(course.surface->CollectGeometry());
}
BENCHMARK(BM_NavMeshCollect_Track40)->Unit(benchmark::kMicrosecond);

}  // namespace
