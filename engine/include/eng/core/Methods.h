#pragma once
// Steps that are reached by name: delayed calls, messages and animation events.
// Each component class declares its named steps once, in a table bound to member functions;
// a lookup walks the class's table and then its base classes' tables.
#include <any>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

class Component;

using MessageArg = std::any;

class MethodTable {
 public:
  using Fn = std::function<void(Component&, const MessageArg&)>;

  MethodTable() = default;
  MethodTable(const MethodTable* base, std::initializer_list<std::pair<std::string_view, Fn>> entries) : base_(base) {
    for (auto& [name, fn] : entries) entries_.emplace(std::string(name), fn);
  }

  const Fn* Find(std::string_view name) const {
    for (const MethodTable* t = this; t; t = t->base_) {
      auto it = t->entries_.find(std::string(name));
      if (it != t->entries_.end()) return &it->second;
    }
    return nullptr;
  }

 private:
  const MethodTable* base_ = nullptr;
  std::unordered_map<std::string, Fn> entries_;
};

// Binds a member function as a named step. Accepted shapes: void (T::*)(),
// void (T::*)(const MessageArg&), and void (T::*)(A) where the message carries an A.
template <class T>
std::pair<std::string_view, MethodTable::Fn> Bind(std::string_view name, void (T::*fn)()) {
  return {name, [fn](Component& c, const MessageArg&) { (static_cast<T&>(c).*fn)(); }};
}
template <class T>
std::pair<std::string_view, MethodTable::Fn> Bind(std::string_view name, void (T::*fn)(const MessageArg&)) {
  return {name, [fn](Component& c, const MessageArg& a) { (static_cast<T&>(c).*fn)(a); }};
}
template <class T, class A>
std::pair<std::string_view, MethodTable::Fn> Bind(std::string_view name, void (T::*fn)(A)) {
  using V = std::remove_cvref_t<A>;
  return {name, [fn](Component& c, const MessageArg& a) {
            if (const V* v = std::any_cast<V>(&a)) (static_cast<T&>(c).*fn)(*v);
            else (static_cast<T&>(c).*fn)(V{});
          }};
}

}  // namespace eng

// In a component's class body: declares its table of named steps.
#define ENG_METHODS()                               \
  static const ::eng::MethodTable& StaticMethods(); \
  const ::eng::MethodTable* Methods() const override { return &StaticMethods(); }

// In the component's source file:
//   ENG_METHOD_TABLE(ScreenBase, eng::Component, eng::Bind("StartUpdate", &ScreenBase::StartUpdate))
#define ENG_METHOD_TABLE(Class, Base, ...)                                        \
  const ::eng::MethodTable& Class::StaticMethods() {                              \
    static const ::eng::MethodTable table(&Base::StaticMethods(), {__VA_ARGS__}); \
    return table;                                                                 \
  }
