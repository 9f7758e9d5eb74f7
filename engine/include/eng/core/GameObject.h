#pragma once
// A scene object: a name, a layer, a tag, an active flag, a transform and components.
// Objects live in a scene (which owns them) or in the engine's template store, from which copies
// are made with Instantiate. Destroy removes an object at the end of the frame; DestroyImmediate
// at once. References (Ref<T>) to destroyed objects read as absent.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "eng/core/Component.h"
#include "eng/core/Transform.h"

namespace eng {

class Scene;
class Engine;
class GameObject;
void Destroy(GameObject* object);
void Destroy(Component* component);

class GameObject final : public Object {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject() override;

  // A new active object at the root of the active scene (or of `scene`).
  static GameObject& Create(std::string name, Scene* scene = nullptr);
  // A new object under `parent`, in the parent's scene (a template's child is a template too).
  static GameObject& Create(std::string name, Transform& parent);

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }
  bool isTemplate() const { return isTemplate_; }
  bool isDestroyed() const { return destroying_ || pendingDestroy_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from eng::Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  Component& AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_->children())
      if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the step or handler named `message` on every component of this object that has one;
  // components without it are skipped.
  void SendMessage(std::string_view message, const MessageArg& arg = {});
  // The same on this object and every descendant, parents before children.
  void BroadcastMessage(std::string_view message, const MessageArg& arg = {});

 private:
  friend class Scene;
  friend class Engine;
  friend class Transform;
  friend void Destroy(GameObject*);
  friend void Destroy(Component*);
  GameObject(std::string name, Scene* scene);

  Component& Attach(std::unique_ptr<Component> c);
  void OnParentChanged();
  void RefreshActive(bool parentActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* c : transform_->children()) c->gameObject().CollectInChildren(out, includeInactive);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool isTemplate_ = false;
  bool pendingDestroy_ = false;
  bool destroying_ = false;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

// Destroys at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
void DestroyImmediate(GameObject* object);
// Copies a template (or any object) with its whole tree; references inside the tree point at the
// copies. The copy goes under `parent` or to the root of the active scene.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

// Points references held by a copied component at the copies of their targets.
class RefRemap {
 public:
  template <class T>
  void operator()(Ref<T>& ref) const {
    if (Object* mapped = Lookup(ref.get())) ref = Ref<T>(static_cast<T*>(mapped));
  }
  template <class T>
  void operator()(T*& ptr) const {
    if (Object* mapped = Lookup(ptr)) ptr = static_cast<T*>(mapped);
  }
  template <class T>
  void operator()(std::vector<T>& list) const {
    for (auto& r : list) (*this)(r);
  }
  void Add(const Object* from, Object* to);

 private:
  Object* Lookup(const Object* from) const;
  std::unordered_map<const Object*, Object*> map_;
};

}  // namespace eng
