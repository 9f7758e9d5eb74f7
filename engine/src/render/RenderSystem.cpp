/*
 * Draws the engine's frame through an attached renderer, held as a plain pointer, and notes
 * whether the last OnRender reached its Render call.
 */
#include "eng/render/RenderSystem.h"

#include "eng/render/Renderer.h"

namespace eng {

void RenderSystem::Attach(Engine& engine, Renderer* renderer) {
  engine.GetOrAddSystem<RenderSystem>().renderer_ = renderer;
}

void RenderSystem::OnRender() {
  drew_ = false;
  if (!renderer_ || !renderer_->initialized()) return;
  const Engine& engine = Engine::Get();
  renderer_->Render(engine.screenWidth(), engine.screenHeight());
  drew_ = true;
}

}  // namespace eng
