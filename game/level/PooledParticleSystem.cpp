/*
 * Runs hit effects out of pools without anyone having to give them back. ParticleManager draws a
 * copy, the pool's message restarts the effect in OnPoolCreate, and Update waits for the particles
 * to die before it releases the copy. That release returns as OnPoolRelease, which empties and
 * hides the effect. The handedOut_ flag is set between the two messages and keeps a free copy from
 * being released again.
 */
#include "game/level/PooledParticleSystem.h"

#include "eng/core/GameObject.h"
#include "eng/particles/ParticleSystem.h"
#include "game/Instance.h"
#include "game/level/TemplatePool.h"

namespace game {
namespace {
eng::Ref<ParticleManager> g_particleManager;
}

// The pool reaches its copies by message name, so both handlers are bound under the pool's own
// constants.
ENG_METHOD_TABLE(PooledParticleSystem, eng::Component,
                 eng::Bind(TemplatePool::kOnPoolCreate, &PooledParticleSystem::OnPoolCreate),
                 eng::Bind(TemplatePool::kOnPoolRelease, &PooledParticleSystem::OnPoolRelease))

void PooledParticleSystem::Awake() {
  thisParticleSystem = eng::Ref<eng::ParticleSystem>(gameObject().GetComponent<eng::ParticleSystem>());
}

void PooledParticleSystem::RemapRefs(eng::RefRemap& r) {
  r(_pool);
  r(thisParticleSystem);
}

void PooledParticleSystem::OnPoolCreate(TemplatePool* pool) {
  _pool = eng::Ref<TemplatePool>(pool);
  if (!thisParticleSystem) Awake();  // the first hand-out can come before this copy woke
  eng::ParticleSystem* ps = thisParticleSystem.get();
  if (!ps) return;
  // OnPoolRelease switched the renderer off, so it has to come back on before the effect restarts
  // from time 0 with no old particles.
  ps->renderer().enabled = true;
  ps->SetTime(0);
  ps->Clear(true);
  ps->Play(true);
  handedOut_ = true;
}

void PooledParticleSystem::OnPoolRelease(TemplatePool*) {
  handedOut_ = false;
  if (!thisParticleSystem) Awake();
  eng::ParticleSystem* ps = thisParticleSystem.get();
  if (!ps) return;
  ps->Stop(true, eng::ParticleStopBehavior::StopEmitting);
  ps->SetTime(0);
  ps->Clear(true);
  ps->renderer().enabled = false;
}

void PooledParticleSystem::Update() {
  eng::ParticleSystem* ps = thisParticleSystem.get();
  if (handedOut_ && ps && ps->renderer().enabled && !ps->IsAlive(true)) ReleaseParticleEffect();
}

// A copy that is not handed out, or whose pool is gone, is left as it is. The pool's release
// message clears handedOut_, so calling this twice returns the copy once.
void PooledParticleSystem::ReleaseParticleEffect() {
  eng::ParticleSystem* ps = thisParticleSystem.get();
  TemplatePool* pool = _pool.get();
  if (!ps || !pool || !handedOut_) return;
  pool->ReleaseInstance(transform());
}

ParticleManager* ParticleManager::Instance() { return FindInstance(g_particleManager); }

void ParticleManager::Start() { g_particleManager = eng::Ref<ParticleManager>(this); }

// An index outside the list is ignored.
void ParticleManager::PlayObstacleHitParticle(int index, eng::Vector3 pos) {
  if (index < 0 || static_cast<size_t>(index) >= obsHitParticle.size()) return;
  if (TemplatePool* p = obsHitParticle[static_cast<size_t>(index)].get()) p->GetInstance(pos);
}

void ParticleManager::PlayCollisionParticle(eng::Vector3 pos) {
  if (TemplatePool* p = collisionParticlePool.get()) p->GetInstance(pos);
}

}  // namespace game
