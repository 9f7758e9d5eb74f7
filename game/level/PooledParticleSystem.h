#pragma once
// A particle effect that comes from a pool and goes back to it once its particles have died.
#include <vector>

#include "eng/core/Component.h"
#include "eng/core/Math.h"

namespace eng {
class ParticleSystem;
}

namespace game {

class TemplatePool;

class PooledParticleSystem : public eng::Component {
 public:
  ENG_COMPONENT(PooledParticleSystem)
  ENG_METHODS()

  void Awake() override;
  void Update() override;
  void RemapRefs(eng::RefRemap& r) override;

  void OnPoolCreate(TemplatePool* pool);
  void OnPoolRelease(TemplatePool* pool);
  void ReleaseParticleEffect();

  eng::Ref<TemplatePool> _pool;
  eng::Ref<eng::ParticleSystem> thisParticleSystem;

 private:
  bool handedOut_ = false;
};

// Plays pooled hit effects.
class ParticleManager : public eng::Component {
 public:
  ENG_COMPONENT(ParticleManager)

  static ParticleManager* Instance();
  void Start() override;

  void PlayObstacleHitParticle(int index, eng::Vector3 pos);
  void PlayCollisionParticle(eng::Vector3 pos);

  eng::Ref<TemplatePool> collisionParticlePool;
  std::vector<eng::Ref<TemplatePool>> obsHitParticle;
};

}  // namespace game
