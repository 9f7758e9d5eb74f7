#pragma once
// Identity of engine objects (scene objects and components) and weak references to them.
// A reference to an object that was destroyed reads as absent, never as a dangling pointer.
#include <cstddef>
#include <memory>

namespace eng {

class Object {
 public:
  struct Life {
    Object* ptr;
  };

  Object() : life_(std::make_shared<Life>(Life{this})) {}
  // A copy is a new object with its own identity.
  Object(const Object&) : life_(std::make_shared<Life>(Life{this})) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { life_->ptr = nullptr; }

  const std::shared_ptr<Life>& LifeToken() const { return life_; }
  bool IsAlive() const { return life_->ptr != nullptr; }

 protected:
  // Called by the engine just before an object is freed, so references go absent before any
  // destructor code runs.
  void Invalidate() { life_->ptr = nullptr; }

 private:
  std::shared_ptr<Life> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : life_(p ? p->LifeToken() : nullptr) {}
  Ref(T& p) : life_(p.LifeToken()) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : life_(o.Token()) {}

  T* get() const { return life_ && life_->ptr ? static_cast<T*>(static_cast<Object*>(life_->ptr)) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { life_.reset(); }
  const std::shared_ptr<Object::Life>& Token() const { return life_; }

 private:
  std::shared_ptr<Object::Life> life_;
};

}  // namespace eng
