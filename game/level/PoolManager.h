#pragma once
// Pools of ready-made copies by kind, looked up by the identifiers of the level definitions.
#include <string_view>
#include <vector>

#include "eng/core/Component.h"
#include "eng/core/Transform.h"

namespace game {

class TemplatePool;

class PoolManager : public eng::Component {
 public:
  ENG_COMPONENT(PoolManager)

  static PoolManager* instance();

  void Awake() override;
  void RemapRefs(eng::RefRemap& r) override;

  eng::Transform* GetCharacForID(std::string_view id) { return Draw(charPool, id); }
  eng::Transform* GetCamCharacForID(std::string_view id) { return Draw(camCharPool, id); }
  eng::Transform* GetPropForID(std::string_view id) { return Draw(propPool, id); }
  eng::Transform* GetGirlForID(std::string_view id) { return Draw(girlPool, id); }
  eng::Transform* GetTrackForID(std::string_view id) { return Draw(trackPool, id); }

  eng::Ref<eng::Transform> charParent, propParent, girlParent, trackParent, camCharParent;
  eng::Ref<eng::Transform> playerTrans;
  std::vector<eng::Ref<TemplatePool>> charPool, camCharPool, propPool, girlPool, trackPool;

 private:
  static eng::Transform* Draw(const std::vector<eng::Ref<TemplatePool>>& pools, std::string_view id);
};

// Draws from one of the pools on its object and its active descendants, chosen at random.
class TrafficPool : public eng::Component {
 public:
  ENG_COMPONENT(TrafficPool)
  void Start() override;
  eng::Transform* GetObject(eng::Vector3 pos);
  void ResetAll();
  std::vector<eng::Ref<TemplatePool>> childPools;
};

}  // namespace game
