#pragma once
// A prop on the course; a moving obstacle also carries a DynamicPropBase.
#include <string>

#include "eng/core/Component.h"

namespace game {

class TemplatePool;

class TrackProps : public eng::Component {
 public:
  ENG_COMPONENT(TrackProps)
  ENG_METHODS()

  void OnPoolCreate(TemplatePool* pool);
  void ResetProp();

  bool isDynamicProp = false;
  std::string propId;
  eng::Ref<TemplatePool> _pool;
};

}  // namespace game
