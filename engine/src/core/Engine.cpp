#include "eng/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <functional>

#include "eng/core/Log.h"

namespace eng {
namespace {
Engine* g_current = nullptr;
// The most physics steps one frame may run, so a long stall does not spiral.
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(config),
      random_(config.seed),
      app_(std::make_unique<Application>()),
      screenWidth_(config.screenWidth),
      screenHeight_(config.screenHeight) {
  assert(!g_current && "one engine at a time");
  g_current = this;
}

Engine::~Engine() {
  tearingDown_ = true;
  // Everything goes: loaded scenes, surviving objects, templates. Destroy steps still run.
  for (Scene* s : scenes_.LoadedScenes())
    for (GameObject* root : s->GetRootGameObjects()) DestroyNow(*root);
  for (GameObject* root : scenes_.PersistentScene().GetRootGameObjects()) DestroyNow(*root);
  for (GameObject* root : scenes_.TemplateScene().GetRootGameObjects()) DestroyNow(*root);
  systems_.clear();
  g_current = nullptr;
}

Engine& Engine::Get() {
  assert(g_current && "no engine is running");
  return *g_current;
}
Engine* Engine::TryGet() { return g_current; }

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
  systems_.push_back(std::move(system));
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

// ---------------------------------------------------------------------------------------------
// The frame loop. This is the one place that states the order of a frame:
//   1. input                       systems' OnInput
//   2. Start of new components     (before any of their other per-frame steps)
//   3. physics steps (0.02 s each, as many as the scaled time owes, at most 8):
//        FixedUpdate of components, the physics system's step with its trigger and collision
//        callbacks, then routines waiting for the physics step
//   4. simulation                  systems' OnSimulate (navigation crowd)
//   5. Update of components
//   6. routines waiting for a frame or for seconds, then delayed calls that are due
//   7. animation                   systems' OnAnimate (animators and their events, root motion, tweens)
//   8. LateUpdate of components
//   9. rendering                   systems' OnRender: RenderSystem draws the picture
//  10. routines waiting for the end of the frame, then systems' OnEndOfFrame
//  11. destruction of objects marked with Destroy
//  12. a requested scene switch
// ---------------------------------------------------------------------------------------------
void Engine::Frame(float realDelta) {
  TimeState& t = time_;
  float unscaled = config_.virtualClock ? config_.fixedFrameTime : std::clamp(realDelta, 0.f, 0.25f);
  t.frameCount++;
  t.unscaledDeltaTime = unscaled;
  t.deltaTime = unscaled * t.timeScale;
  t.unscaledTime += unscaled;
  t.time += t.deltaTime;
  t.realtimeSinceStartup += config_.virtualClock ? unscaled : realDelta;
  routines_.SetClocks(t.time, t.realtimeSinceStartup);

  ForEachSystem([&](EngineSystem& s) { s.OnInput(); });
  RunPendingStarts();

  fixedAccumulator_ += t.deltaTime;
  int steps = 0;
  float frameDelta = t.deltaTime;
  while (fixedAccumulator_ + 1e-7 >= t.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= t.fixedDeltaTime;
    ++steps;
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    t.deltaTime = t.fixedDeltaTime;
    StepComponents(&Component::FixedUpdate);
    ForEachSystem([&](EngineSystem& s) { s.OnPhysicsStep(t.fixedDeltaTime); });
    routines_.ResumeFixedUpdate();
    t.inFixedStep = false;
    t.deltaTime = frameDelta;
  }
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;

  ForEachSystem([&](EngineSystem& s) { s.OnSimulate(t.deltaTime); });

  RunPendingStarts();
  StepComponents(&Component::Update);
  routines_.ResumeFrame(t.time, t.realtimeSinceStartup);
  RunInvokes();

  ForEachSystem([&](EngineSystem& s) { s.OnAnimate(t.deltaTime); });
  StepComponents(&Component::LateUpdate);
  ForEachSystem([&](EngineSystem& s) { s.OnRender(); });

  routines_.ResumeEndOfFrame();
  ForEachSystem([&](EngineSystem& s) { s.OnEndOfFrame(); });

  ProcessDestroyQueue();
  SwitchScene();
  routines_.Compact();
  CompactRegistry();
}

// By index: a hook may create a system (GetOrAddSystem), which joins from the next hook on.
template <class F>
void Engine::ForEachSystem(F&& fn) {
  for (size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i]);
}

void Engine::RunFrames(int64_t count) {
  for (int64_t i = 0; i < count && !quitRequested_; ++i) Frame();
}

void Engine::Quit() {
  if (quitDone_) return;
  quitDone_ = true;
  for (size_t i = 0; i < registry_.size(); ++i)
    if (Component* c = registry_[i]; c && c->awoken_) c->OnApplicationQuit();
  for (auto& fn : quitListeners_) fn();
}

void Engine::StepComponents(void (Component::*step)()) {
  // Components added during the step wait for the next one.
  size_t n = registry_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = registry_[i];
    if (c && c->live_ && c->started_) (c->*step)();
  }
}

void Engine::Register(Component& c) {
  c.registryIndex_ = registry_.size();
  registry_.push_back(&c);
}

void Engine::Unregister(Component& c) {
  if (c.registryIndex_ < registry_.size() && registry_[c.registryIndex_] == &c) {
    registry_[c.registryIndex_] = nullptr;
    ++registryHoles_;
  }
  c.registryIndex_ = SIZE_MAX;
}

void Engine::CompactRegistry() {
  if (scenesDirty_) {
    scenesDirty_ = false;
    for (Scene* s : scenes_.LoadedScenes()) s->Compact();
    scenes_.PersistentScene().Compact();
    scenes_.TemplateScene().Compact();
  }
  if (registryHoles_ == 0) return;
  size_t w = 0;
  for (size_t r = 0; r < registry_.size(); ++r) {
    if (Component* c = registry_[r]) {
      c->registryIndex_ = w;
      registry_[w++] = c;
    }
  }
  registry_.resize(w);
  registryHoles_ = 0;
}

size_t Engine::ComponentCount() const { return registry_.size() - registryHoles_; }

void Engine::Refresh(Component& c) {
  if (c.destroyed_ || !c.gameObject_ || c.gameObject_->isTemplate_) return;
  if (buildHold_ > 0) {
    deferred_.emplace_back(&c);
    return;
  }
  Ref<Component> self(&c);
  GameObject& go = *c.gameObject_;
  if (go.activeInHierarchy_ && !c.awoken_) {
    c.awoken_ = true;
    c.Awake();
    if (!self || c.destroyed_) return;
  }
  bool want = go.activeInHierarchy_ && c.enabled_ && !go.destroying_;
  if (want && !c.live_) {
    c.live_ = true;
    c.OnEnable();
    if (self && !c.started_) pendingStart_.push_back(self);
  } else if (!want && c.live_) {
    c.live_ = false;
    c.OnDisable();
  }
}

void Engine::EndBuild() {
  assert(buildHold_ > 0 && "EndBuild without BeginBuild");
  if (--buildHold_ > 0) return;
  std::vector<Ref<Component>> batch = std::move(deferred_);
  deferred_.clear();
  for (auto& r : batch)
    if (Component* c = r.get()) Refresh(*c);
}

void Engine::RunPendingStarts() {
  // The list holds only components that became live without having started (Refresh adds them).
  // One disabled again before its first frame leaves it: enabling it adds it again. Start may
  // create components that need a Start of their own: loop until none is left.
  while (!pendingStart_.empty()) {
    startBatch_.swap(pendingStart_);
    for (auto& r : startBatch_) {
      Component* c = r.get();
      if (!c || c->started_ || !c->live_) continue;
      c->started_ = true;
      c->Start();
    }
    startBatch_.clear();
  }
}

// --- delayed calls ---------------------------------------------------------------------------

void Engine::ScheduleInvoke(Component& c, std::string_view step, float delay, float repeat) {
  const MethodTable::Fn* fn = c.Methods()->Find(step);
  if (!fn) {
    Log::Error("Trying to Invoke method: " + std::string(step) + " couldn't be called.", c.gameObject_);
    return;
  }
  invokes_.push_back(Invocation{Ref<Component>(&c), &c, std::string(step), fn, time_.time + std::max(0.f, delay),
                                repeat, ++invokeSeq_, false});
}

void Engine::CancelInvokes(const Component& c, std::string_view step) {
  for (auto& inv : invokes_)
    if (inv.key == &c && (step.empty() || inv.step == step)) inv.cancelled = true;
}

bool Engine::HasInvoke(const Component& c, std::string_view step) const {
  for (auto& inv : invokes_)
    if (!inv.cancelled && inv.key == &c && inv.target && (step.empty() || inv.step == step)) return true;
  return false;
}

void Engine::RunInvokes() {
  if (invokes_.empty()) return;
  // Due calls run in order of their due time, then of scheduling.
  std::vector<uint64_t> due;
  for (auto& inv : invokes_)
    if (!inv.cancelled && inv.due <= time_.time) due.push_back(inv.seq);
  std::sort(due.begin(), due.end(), [&](uint64_t a, uint64_t b) {
    auto find = [&](uint64_t s) {
      return std::find_if(invokes_.begin(), invokes_.end(), [s](auto& i) { return i.seq == s; })->due;
    };
    double da = find(a), db = find(b);
    return da != db ? da < db : a < b;
  });
  for (uint64_t seq : due) {
    auto it = std::find_if(invokes_.begin(), invokes_.end(), [seq](auto& i) { return i.seq == seq; });
    if (it == invokes_.end() || it->cancelled) continue;
    Component* c = it->target.get();
    if (!c || c->destroyed_) {
      it->cancelled = true;
      continue;
    }
    const MethodTable::Fn* fn = it->fn;
    if (it->repeat > 0) it->due += it->repeat;
    else it->cancelled = true;
    (*fn)(*c, MessageArg{});
  }
  std::erase_if(invokes_, [](const Invocation& i) { return i.cancelled || !i.target; });
}

// --- objects and scenes ----------------------------------------------------------------------

std::vector<Scene*> Engine::SearchScenes() const {
  std::vector<Scene*> out = scenes_.LoadedScenes();
  out.push_back(scenes_.persistent_.get());
  return out;
}

GameObject* Engine::FindObject(std::string_view name) const {
  for (Scene* s : SearchScenes())
    for (GameObject* go : s->AllObjects())
      if (go->activeInHierarchy() && go->name() == name) return go;
  return nullptr;
}

std::vector<GameObject*> Engine::ActiveRootObjects() const {
  std::vector<GameObject*> out;
  for (Scene* s : SearchScenes())
    for (GameObject* go : s->GetRootGameObjects())
      if (go->activeSelf()) out.push_back(go);
  return out;
}

void Engine::DontDestroyOnLoad(GameObject& root) {
  if (root.transform().parent()) {
    Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.", &root);
    return;
  }
  Scene& target = scenes_.PersistentScene();
  if (root.scene_ == &target || root.isTemplate_) return;
  std::function<void(GameObject&)> move = [&](GameObject& go) {
    std::unique_ptr<GameObject> owned = go.scene_->Release(&go);
    go.scene_ = &target;
    target.Adopt(std::move(owned));
    for (Transform* c : go.transform_->children()) move(c->gameObject());
  };
  move(root);
}

// A component's end, in two halves so that a whole tree is disabled before any of it is destroyed:
// OnDisable when it is live; then, once, OnDestroy (if it woke), its routines and delayed calls
// stopped, out of the registry, its references cleared. A callback that ends the component itself
// (DestroyImmediate on it) finishes the end there, and the rest is skipped.
void Engine::DisableForEnd(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  c.OnDisable();
}

void Engine::EndComponent(Component& c) {
  if (c.destroyed_) return;
  Ref<Component> self(&c);
  c.destroyed_ = true;
  if (c.awoken_) c.OnDestroy();
  if (!self) return;
  routines_.StopAll(c);
  CancelInvokes(c);
  Unregister(c);
  c.Invalidate();
}

void Engine::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  Ref<Component> self(&c);
  DisableForEnd(c);
  if (self) EndComponent(c);
}

void Engine::DestroyNow(GameObject& go) {
  if (go.destroying_) return;
  go.destroying_ = true;
  // Disable first, the whole tree; then destroy steps; then free.
  std::function<void(GameObject&)> disable = [&](GameObject& g) {
    for (size_t i = 1; i < g.components_.size(); ++i) DisableForEnd(*g.components_[i]);
    for (Transform* child : std::vector<Transform*>(g.transform_->children())) {
      child->gameObject().destroying_ = true;
      disable(child->gameObject());
    }
  };
  disable(go);
  std::function<void(GameObject&)> destroy = [&](GameObject& g) {
    for (Transform* child : std::vector<Transform*>(g.transform_->children())) destroy(child->gameObject());
    for (size_t i = 1; i < g.components_.size(); ++i) EndComponent(*g.components_[i]);
    g.Invalidate();
  };
  destroy(go);
  // Free the tree: detach from the parent, release every object from its scene.
  go.transform_->DetachFromParent();
  std::vector<std::unique_ptr<GameObject>> owned;
  std::function<void(GameObject&)> collect = [&](GameObject& g) {
    for (Transform* child : g.transform_->children()) collect(child->gameObject());
    if (auto p = g.scene_->Release(&g)) owned.push_back(std::move(p));
  };
  collect(go);
  scenesDirty_ = true;
  owned.clear();
}

void Engine::ProcessDestroyQueue() {
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& r : objects)
      if (GameObject* go = r.get()) DestroyNow(*go);
    auto comps = std::move(destroyComponentQueue_);
    destroyComponentQueue_.clear();
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c) continue;
      GameObject& go = c->gameObject();
      DestroyComponentNow(*c);
      auto& list = go.components_;
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
          list.erase(it);
          break;
        }
    }
  }
}

void Engine::SwitchScene() {
  if (scenes_.pending_.empty()) return;
  std::string name = std::move(scenes_.pending_);
  scenes_.pending_.clear();
  scenes_.SwitchNow(name);
}

}  // namespace eng
