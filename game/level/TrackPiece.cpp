/*
 * Remembers the pool that sent OnPoolCreate and gives the piece back on ResetTrack, which does
 * nothing without a pool.
 */
#include "game/level/TrackPiece.h"

#include "game/level/TemplatePool.h"

namespace game {

ENG_METHOD_TABLE(TrackPiece, eng::Component, eng::Bind(TemplatePool::kOnPoolCreate, &TrackPiece::OnPoolCreate))

void TrackPiece::OnPoolCreate(TemplatePool* pool) { _pool = eng::Ref<TemplatePool>(pool); }

void TrackPiece::ResetTrack() {
  if (TemplatePool* pool = _pool.get()) pool->ReleaseInstance(transform());
}

}  // namespace game
