/*
 * Builds game objects, keeps their active state in step with their parents, passes messages to
 * their components, and copies and destroys whole trees. The scene owns the objects and each
 * object owns its components, so moving between scenes means releasing and adopting. Changes in
 * activity run down the tree and reach components through Engine::Refresh, which decides on their
 * callbacks. Copying holds those callbacks back until the new tree is complete, and the Destroy
 * functions queue work that the engine carries out at the end of the frame.
 */
#include "eng/core/GameObject.h"

#include <cassert>
#include <functional>

#include "eng/core/Engine.h"
#include "eng/core/Log.h"

namespace eng {

void Log::Info(std::string_view text, const GameObject* context) {
  Write(LogLevel::Info, text, context ? std::string_view(context->name()) : std::string_view{});
}
void Log::Warning(std::string_view text, const GameObject* context) {
  Write(LogLevel::Warning, text, context ? std::string_view(context->name()) : std::string_view{});
}
void Log::Error(std::string_view text, const GameObject* context) {
  Write(LogLevel::Error, text, context ? std::string_view(context->name()) : std::string_view{});
}

// The transform always sits at index 0 of components_, which is why loops over the other
// components start at 1. It is placed directly, not through Attach, so the engine does not
// register it or run its steps.
GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Clears references to the components before their memory goes.
  for (auto& c : components_) c->Invalidate();
}

GameObject& GameObject::Create(std::string name, Scene* scene) {
  Engine& e = Engine::Get();
  if (!scene) scene = e.scenes().ActiveScene();
  assert(scene && "an object needs a scene: load one first");
  auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
  GameObject& ref = *obj;
  ref.isTemplate_ = scene == &e.scenes().TemplateScene();
  scene->Adopt(std::move(obj));
  return ref;
}

GameObject& GameObject::Create(std::string name, Transform& parent) {
  // Starting in the parent's scene means that SetParent has no scene change to make.
  GameObject& go = Create(std::move(name), parent.gameObject().scene());
  go.transform().SetParent(&parent, false);
  return go;
}

void GameObject::SetLayer(int layer) {
  assert(layer >= 0 && layer < 32 && "layers run from 0 to 31");
  layer_ = layer;
}

Component& GameObject::Attach(std::unique_ptr<Component> c) {
  assert(!destroying_ && "cannot add a component to an object being destroyed");
  c->gameObject_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  if (!isTemplate_) {
    Engine& e = Engine::Get();
    // Registration and the entry in components_ come before Refresh, because Refresh may call
    // Awake and OnEnable at once. Templates skip both and stay asleep.
    e.Register(ref);
    e.Refresh(ref);
  }
  return ref;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  Transform* p = transform_->parent();
  // A root counts as having an active parent. Under an inactive parent, switching on changes only
  // activeSelf_, and no callback runs until the parent becomes active.
  RefreshActive(p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  bool now = activeSelf_ && parentActive;
  bool changed = now != activeInHierarchy_;
  // Stored before the callbacks below, since Refresh reads it.
  activeInHierarchy_ = now;
  if (changed && !isTemplate_ && !destroying_) {
    Engine& e = Engine::Get();
    // Components may destroy things from their steps: walk a copy of the list through references.
    std::vector<Ref<Component>> comps;
    comps.reserve(components_.size());
    for (auto& c : components_) comps.emplace_back(c.get());
    for (auto& r : comps) {
      if (Component* c = r.get()) {
        // Deactivation ends the coroutines for good; activating again does not resume them.
        if (!now) e.routines().StopAll(*c);
        e.Refresh(*c);
      }
    }
  }
  std::vector<Ref<Transform>> kids(transform_->children().begin(), transform_->children().end());
  // Passes the current member, not now, because a callback above may have switched this object
  // again.
  for (auto& k : kids)
    if (Transform* t = k.get()) t->gameObject().RefreshActive(activeInHierarchy_);
}

void GameObject::OnParentChanged() {
  Transform* p = transform_->parent();
  // An object that loses its parent stays in the scene it is in.
  Scene* target = p ? p->gameObject().scene_ : scene_;
  if (target != scene_) {
    // The whole subtree follows its new parent into that scene.
    std::function<void(GameObject&)> move = [&](GameObject& go) {
      // The local owner keeps the object alive between leaving one scene and entering the other.
      std::unique_ptr<GameObject> owned = go.scene_->Release(&go);
      go.scene_ = target;
      go.isTemplate_ = p->gameObject().isTemplate_;
      target->Adopt(std::move(owned));
      for (Transform* c : go.transform_->children()) move(c->gameObject());
    };
    move(*this);
  }
  RefreshActive(p ? p->gameObject().activeInHierarchy_ : true);
}

// Works on a list of references taken beforehand: a component removed by an earlier handler is
// skipped, and one added by a handler does not get this message.
void GameObject::SendMessage(std::string_view message, const MessageArg& arg) {
  std::vector<Ref<Component>> comps;
  comps.reserve(components_.size());
  for (auto& c : components_) comps.emplace_back(c.get());
  for (auto& r : comps)
    if (Component* c = r.get()) c->CallMethod(message, arg);
}

void GameObject::BroadcastMessage(std::string_view message, const MessageArg& arg) {
  Ref<GameObject> self(this);
  SendMessage(message, arg);
  // A handler may have destroyed this object, and its transform must not be touched then.
  if (!self) return;
  std::vector<Ref<Transform>> kids(transform_->children().begin(), transform_->children().end());
  for (auto& k : kids)
    if (Transform* t = k.get()) t->gameObject().BroadcastMessage(message, arg);
}

void RefRemap::Add(const Object* from, Object* to) { map_[from] = to; }

// Null for anything outside the copied tree as well as for null itself.
Object* RefRemap::Lookup(const Object* from) const {
  if (!from) return nullptr;
  auto it = map_.find(from);
  return it == map_.end() ? nullptr : it->second;
}

namespace {

GameObject& CopyTree(const GameObject& src, Transform* parent, Scene* scene, RefRemap& remap,
                     std::vector<Component*>& copies) {
  GameObject& dst = parent ? GameObject::Create(src.name(), *parent) : GameObject::Create(src.name(), scene);
  dst.SetTag(src.tag());
  dst.SetLayer(src.layer());
  // Set before components are added, so they meet the right active state.
  dst.SetActive(src.activeSelf());
  Transform& st = src.transform();
  Transform& dt = dst.transform();
  dt.SetLocalPosition(st.localPosition());
  dt.SetLocalRotation(st.localRotation());
  dt.SetLocalScale(st.localScale());
  remap.Add(&src, &dst);
  remap.Add(&st, &dt);
  // Create already made the transform, so index 0 is not cloned; its values were copied above.
  for (size_t i = 1; i < src.components().size(); ++i) {
    const Component& c = *src.components()[i];
    Component& copy = dst.AddComponent(c.Clone());
    remap.Add(&c, &copy);
    copies.push_back(&copy);
  }
  for (Transform* child : st.children()) CopyTree(child->gameObject(), &dt, scene, remap, copies);
  return dst;
}

}  // namespace

GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
  Engine& e = Engine::Get();
  Scene* scene = parent ? parent->gameObject().scene() : e.scenes().ActiveScene();
  RefRemap remap;
  std::vector<Component*> copies;
  // While the build is held, Refresh only queues components. Awake and OnEnable thus run in
  // EndBuild, when the tree is placed and its references are remapped.
  e.BeginBuild();
  // Copied without a parent first. If the new parent lies inside the original, an attached copy
  // would turn up among the children still being walked.
  GameObject& root = CopyTree(original, nullptr, scene, remap, copies);
  if (worldPositionStays) {
    // CopyTree copied local values only. An original at local x 1 under an unrotated, unscaled
    // parent at x 10 stands at 11, and the copy gets 11 here instead of 1.
    root.transform().SetPosition(original.transform().position());
    root.transform().SetRotation(original.transform().rotation());
  }
  if (parent) root.transform().SetParent(parent, worldPositionStays);
  // Waits for the whole tree, since a component may refer to an object copied after it.
  for (Component* c : copies) c->RemapRefs(remap);
  e.EndBuild();
  return root;
}

GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
  Engine& e = Engine::Get();
  Scene* scene = parent ? parent->gameObject().scene() : e.scenes().ActiveScene();
  RefRemap remap;
  std::vector<Component*> copies;
  e.BeginBuild();
  GameObject& root = CopyTree(original, nullptr, scene, remap, copies);
  if (parent) root.transform().SetParent(parent, false);
  // Set after SetParent, which keeps local values here and would otherwise shift the requested
  // world position.
  root.transform().SetPosition(position);
  root.transform().SetRotation(rotation);
  for (Component* c : copies) c->RemapRefs(remap);
  e.EndBuild();
  return root;
}

// Only marks and queues; the object stays usable until ProcessDestroyQueue. The mark makes a
// repeated call do nothing.
void Destroy(GameObject* object) {
  if (!object || object->pendingDestroy_ || object->destroying_) return;
  object->pendingDestroy_ = true;
  Engine::Get().destroyQueue_.emplace_back(object);
}

void Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  assert(dynamic_cast<Transform*>(component) == nullptr && "a transform goes with its object");
  // The same component may be queued twice; the second entry's reference is null by its turn and
  // is skipped.
  Engine::Get().destroyComponentQueue_.emplace_back(component);
}

// Runs the destroy steps and frees the tree before returning, so plain pointers into it are
// invalid afterwards.
void DestroyImmediate(GameObject* object) {
  if (!object) return;
  Engine::Get().DestroyNow(*object);
}

}  // namespace eng
