#pragma once
// The frame's drawing: at the render step of Engine::Frame (after LateUpdate, before the
// end-of-frame routines) the renderer the window attached draws the scene into the current
// framebuffer at the engine's screen size. Without a renderer (headless runs, most tests) the
// step draws nothing. The window shows the picture when it swaps, after the frame.
//
//   eng::Renderer renderer; renderer.Init();
//   eng::RenderSystem::Attach(engine, &renderer);
//   engine.Frame(dt);          // draws
//   window.SwapBuffers();
//   eng::RenderSystem::Attach(engine, nullptr);
#include "eng/core/Engine.h"

namespace eng {

class Renderer;

class RenderSystem : public EngineSystem {
 public:
  // Draws with `renderer` from the next frame on; nullptr stops drawing. The renderer must
  // outlive its attachment.
  static void Attach(Engine& engine, Renderer* renderer);

  Renderer* renderer() const { return renderer_; }
  // True when the last frame's render step drew.
  bool drew() const { return drew_; }

  void OnRender() override;
  int Order() const override { return 100; }

 private:
  Renderer* renderer_ = nullptr;
  bool drew_ = false;
};

}  // namespace eng
