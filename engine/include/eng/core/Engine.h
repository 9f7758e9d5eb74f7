#pragma once
// The engine: scenes, the component registry, routines, delayed calls, time, random numbers and
// the frame loop. The frame order is written once, in Engine::Frame (Engine.cpp).
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "eng/core/Application.h"
#include "eng/core/Component.h"
#include "eng/core/GameObject.h"
#include "eng/core/Log.h"
#include "eng/core/Random.h"
#include "eng/core/RoutineScheduler.h"
#include "eng/core/Scene.h"

namespace eng {

// An engine module that takes part in the frame loop (physics, navigation, animation, tweens,
// audio, rendering, input). Each hook is called at its place in the frame order.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnInput() {}
  virtual void OnPhysicsStep(float /*fixedDt*/) {}  // after the components' FixedUpdate
  virtual void OnSimulate(float /*dt*/) {}          // after the physics steps, before Update
  virtual void OnAnimate(float /*dt*/) {}           // after Update and the routines
  virtual void OnRender() {}                        // after LateUpdate: the frame is drawn here
  virtual void OnEndOfFrame() {}                    // after the end-of-frame routines
  virtual int Order() const { return 0; }           // systems of one hook run by ascending order
};

struct EngineConfig {
  bool virtualClock = true;  // headless: every frame lasts fixedFrameTime
  float fixedFrameTime = 1.f / 60.f;
  uint64_t seed = 1;
  int screenWidth = 1080;
  int screenHeight = 1920;
};

struct TimeState {
  float deltaTime = 0;  // scaled; the physics step inside FixedUpdate
  float unscaledDeltaTime = 0;
  double time = 0;  // scaled seconds since start
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;  // 50 physics steps per second
  double fixedTime = 0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // The running engine; there is one at a time.
  static Engine& Get();
  static Engine* TryGet();

  // One frame. With the virtual clock the frame lasts fixedFrameTime whatever `realDelta` says.
  void Frame(float realDelta = 0);
  void RunFrames(int64_t count);
  // Runs the quit steps once (components' OnApplicationQuit, then the quit listeners).
  void Quit();
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  void AddQuitListener(std::function<void()> fn) { quitListeners_.push_back(std::move(fn)); }

  TimeState& time() { return time_; }
  const EngineConfig& config() const { return config_; }
  SceneManager& scenes() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }
  RandomGenerator& random() { return random_; }
  // The application; an in-memory one until SetApplication gives the real one.
  Application& app() { return *app_; }
  void SetApplication(std::unique_ptr<Application> app) { app_ = std::move(app); }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int w, int h) {
    screenWidth_ = w;
    screenHeight_ = h;
  }

  // Systems are created on first use by their modules.
  template <class T>
  T* FindSystem() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  template <class T, class... Args>
  T& GetOrAddSystem(Args&&... args) {
    if (T* t = FindSystem<T>()) return *t;
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    AddSystem(std::move(s));
    return ref;
  }
  void AddSystem(std::unique_ptr<EngineSystem> system);

  // Objects built inside a hold get their Awake/OnEnable when the last hold ends, after the
  // whole batch exists and is configured (scene builds, template copies).
  void BeginBuild() { ++buildHold_; }
  void EndBuild();

  // Searches the loaded scenes (surviving objects included) in creation order.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Scene* s : SearchScenes())
      for (GameObject* go : s->AllObjects())
        if (includeInactive || go->activeInHierarchy())
          if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Scene* s : SearchScenes())
      for (GameObject* go : s->AllObjects())
        if (includeInactive || go->activeInHierarchy())
          for (T* t : go->GetComponents<T>()) out.push_back(t);
    return out;
  }
  GameObject* FindObject(std::string_view name) const;
  // Every active object with no parent, in the loaded scenes and the surviving ones.
  std::vector<GameObject*> ActiveRootObjects() const;
  void DontDestroyOnLoad(GameObject& root);

  // Delayed calls (see Component::Invoke).
  void ScheduleInvoke(Component& c, std::string_view step, float delay, float repeat);
  void CancelInvokes(const Component& c, std::string_view step = {});
  bool HasInvoke(const Component& c, std::string_view step = {}) const;

  size_t ComponentCount() const;

 private:
  friend class Component;
  friend class GameObject;
  friend class SceneManager;
  friend void Destroy(GameObject*);
  friend void Destroy(Component*);
  friend void DestroyImmediate(GameObject*);

  struct Invocation {
    Ref<Component> target;
    const Component* key;
    std::string step;
    const MethodTable::Fn* fn;
    double due;
    float repeat;
    uint64_t seq;
    bool cancelled;
  };

  std::vector<Scene*> SearchScenes() const;
  template <class F>
  void ForEachSystem(F&& fn);
  void Register(Component& c);
  void Unregister(Component& c);
  void Refresh(Component& c);
  void RunPendingStarts();
  void RunInvokes();
  void StepComponents(void (Component::*step)());
  void DestroyNow(GameObject& go);
  void DisableForEnd(Component& c);
  void EndComponent(Component& c);
  void DestroyComponentNow(Component& c);
  void ProcessDestroyQueue();
  void SwitchScene();
  void CompactRegistry();

  EngineConfig config_;
  TimeState time_;
  SceneManager scenes_;
  RoutineScheduler routines_;
  RandomGenerator random_;
  std::unique_ptr<Application> app_;
  int screenWidth_, screenHeight_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::vector<Component*> registry_;  // creation order; null slots compacted after the frame
  size_t registryHoles_ = 0;
  bool scenesDirty_ = false;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Component>> startBatch_;  // the batch RunPendingStarts works through
  std::vector<Ref<Component>> deferred_;
  int buildHold_ = 0;
  std::vector<Invocation> invokes_;
  uint64_t invokeSeq_ = 0;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponentQueue_;
  std::vector<std::function<void()>> quitListeners_;
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
  bool quitDone_ = false;
  bool tearingDown_ = false;
};

// Clock readings of the running engine.
struct Time {
  static float deltaTime() { return Engine::Get().time().deltaTime; }
  static float unscaledDeltaTime() { return Engine::Get().time().unscaledDeltaTime; }
  static float fixedDeltaTime() { return Engine::Get().time().fixedDeltaTime; }
  static float time() { return static_cast<float>(Engine::Get().time().time); }
  static float unscaledTime() { return static_cast<float>(Engine::Get().time().unscaledTime); }
  static float realtimeSinceStartup() { return static_cast<float>(Engine::Get().time().realtimeSinceStartup); }
  static float timeScale() { return Engine::Get().time().timeScale; }
  static void SetTimeScale(float s) { Engine::Get().time().timeScale = s < 0 ? 0 : s; }
  static int64_t frameCount() { return Engine::Get().time().frameCount; }
};

// Random numbers of the running engine (seeded, so headless runs repeat).
struct Random {
  static int Range(int a, int b) { return Engine::Get().random().Range(a, b); }
  static float Range(float a, float b) { return Engine::Get().random().Range(a, b); }
  static float value() { return Engine::Get().random().Value(); }
  static Vector2 insideUnitCircle() { return Engine::Get().random().InsideUnitCircle(); }
};

}  // namespace eng
