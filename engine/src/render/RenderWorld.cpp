/*
 * Keeps the lists of cameras, lights and mesh renderers in step with a back pointer in each
 * component. That pointer makes a second Register a no-op, so nothing is listed twice.
 */
#include "render/RenderWorld.h"

#include <algorithm>

#include "eng/render/Camera.h"
#include "eng/render/Light.h"
#include "eng/render/MeshRenderer.h"

namespace eng {

// Components may outlive the world, so their back pointers must not dangle.
RenderWorld::~RenderWorld() {
  for (Camera* c : cameras_) c->world_ = nullptr;
  for (Light* l : lights_) l->world_ = nullptr;
  for (MeshRenderer* r : renderers_) r->world_ = nullptr;
}

RenderWorld& RenderWorld::Get() { return Engine::Get().GetOrAddSystem<RenderWorld>(); }

RenderWorld* RenderWorld::Find() {
  Engine* e = Engine::TryGet();
  return e ? e->FindSystem<RenderWorld>() : nullptr;
}

void RenderWorld::Register(Camera& c) {
  if (c.world_ == this) return;
  c.world_ = this;
  cameras_.push_back(&c);
}
void RenderWorld::Unregister(Camera& c) {
  // Erasing keeps the others' order: when the front camera leaves, the next oldest becomes the
  // main one.
  std::erase(cameras_, &c);
  c.world_ = nullptr;
}
void RenderWorld::Register(Light& l) {
  if (l.world_ == this) return;
  l.world_ = this;
  lights_.push_back(&l);
}
void RenderWorld::Unregister(Light& l) {
  std::erase(lights_, &l);
  l.world_ = nullptr;
}
void RenderWorld::Register(MeshRenderer& r) {
  if (r.world_ == this) return;
  r.world_ = this;
  renderers_.push_back(&r);
}
void RenderWorld::Unregister(MeshRenderer& r) {
  std::erase(renderers_, &r);
  r.world_ = nullptr;
}

}  // namespace eng
