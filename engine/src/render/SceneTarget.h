#pragma once
// An offscreen colour and depth target the 3D scene is drawn into when it is drawn smaller than
// the window, and the stretch of its picture onto the window's framebuffer (internal to
// engine/render; GL names stay plain integers).
#include <cstdint>

#include "eng/render/Renderer.h"

namespace eng::render_detail {

class SceneTarget {
 public:
  SceneTarget() = default;
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  // Makes (or remakes, after a size change) the target; false (logged once) when the driver
  // cannot, and the scene is then drawn at full size.
  bool Ensure(int width, int height, ShaderDialect dialect);
  // Binds the target for drawing.
  void Bind() const;
  // Stretches the picture, filtered, over the whole of a framebuffer of this size and leaves that
  // framebuffer bound.
  void DrawTo(uint32_t framebuffer, int width, int height) const;
  // Frees the GL objects (the context must be current).
  void Release();

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  uint32_t fbo_ = 0, color_ = 0, depth_ = 0, program_ = 0, vao_ = 0;
  int texture_ = -1;  // the program's sampler
  int width_ = 0, height_ = 0;
  bool failed_ = false;
};

}  // namespace eng::render_detail
