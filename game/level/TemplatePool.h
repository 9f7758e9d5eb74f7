#pragma once
// A pool of ready-made, inactive copies of one template. Copies are handed out with GetInstance
// and given back with ReleaseInstance; the pool never destroys a copy. It tells a copy's
// components through the messages "OnPoolCreate" (after activation, with the pool) and
// "OnPoolRelease" (before deactivation).
#include <string>
#include <vector>

#include "eng/core/Component.h"
#include "eng/core/Math.h"
#include "eng/core/Transform.h"

namespace game {

class TemplatePool : public eng::Component {
 public:
  ENG_COMPONENT(TemplatePool)

  static constexpr const char* kOnPoolCreate = "OnPoolCreate";
  static constexpr const char* kOnPoolRelease = "OnPoolRelease";

  void Awake() override;

  eng::Transform* GetInstance(eng::Vector3 position);
  void InitializeInstance(eng::Transform& instance);
  void ReleaseInstance(eng::Transform& instance);
  void ReleaseAllInstances();

  size_t FreeCount() const { return _instances.size(); }
  size_t TotalCount() const { return _allInstances.size(); }

  std::string _poolName;
  eng::Ref<eng::Transform> _prefab;
  int _initialCount = 10;
  bool _parentInstances = true;
  std::vector<eng::Ref<eng::Transform>> _instances;     // free copies, last released on top
  std::vector<eng::Ref<eng::Transform>> _allInstances;  // every copy ever made

 private:
  eng::Transform* MakeCopy();
  bool IsFree(const eng::Transform& t) const;
};

}  // namespace game
