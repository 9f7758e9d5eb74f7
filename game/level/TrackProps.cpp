/*
 * Returns a prop to the pool that handed it out and then resets its moving part, if it has one; a
 * prop without a pool gets only the reset.
 */
#include "game/level/TrackProps.h"

#include "eng/core/GameObject.h"
#include "game/level/TemplatePool.h"
#include "game/props/DynamicPropBase.h"

namespace game {

ENG_METHOD_TABLE(TrackProps, eng::Component, eng::Bind(TemplatePool::kOnPoolCreate, &TrackProps::OnPoolCreate))

void TrackProps::OnPoolCreate(TemplatePool* pool) { _pool = eng::Ref<TemplatePool>(pool); }

void TrackProps::ResetProp() {
  if (TemplatePool* pool = _pool.get()) pool->ReleaseInstance(transform());
  if (isDynamicProp)
    if (DynamicPropBase* d = gameObject().GetComponent<DynamicPropBase>()) d->ResetProp();
}

}  // namespace game
