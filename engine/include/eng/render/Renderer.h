#pragma once
// Draws the running engine's scene with OpenGL, once a frame, into the current framebuffer:
// the main camera's sky (gradient or colour), every live mesh renderer the camera's mask shows
// (lit by the main light with a soft shadow map, fogged), particle systems as camera-facing
// quads, then the UI from the draw list on top. The world may be drawn smaller than the screen
// and stretched over it (SetRenderScale) while the UI keeps the screen's full resolution.
//
// Needs a current GL 3.3 core (or GLES 3.0) context from Init until Shutdown; the shaders differ
// only in their version line between the two. GL types stay inside the sources.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "eng/render/UIBatcher.h"

namespace eng {

enum class ShaderDialect { Glsl330, GlslEs300 };

// How the main light's shadows are drawn: from the shadow map (the full look), or as soft dark
// discs on the ground under the animated characters, the step below the smallest render scale
// for a machine that is still too slow there.
enum class ShadowMode { Map, Blobs };

// What the last frame cost. Draw time is the CPU time of Render (GL calls queue work; with
// `finishEachFrame` it also waits for the GPU, so it measures the whole draw).
struct RenderStats {
  double drawMs = 0;
  double averageDrawMs = 0;  // over the last 60 frames
  int drawCalls = 0;
  int triangles = 0;
  // Of those, the world's meshes (the shadow map's and the scene's, opaque and blended): no sky,
  // particles or UI. 0 when there is no camera to draw the world with.
  int worldDraws = 0;
  int worldTriangles = 0;
  int meshRenderers = 0;  // drawn this frame (after culling)
  int particles = 0;
  int uiQuads = 0;
  int64_t frames = 0;
  // With `finishEachFrame` the GPU is waited for after each pass, so these split drawMs: the
  // sky, the shadow map, the scene's meshes (opaque and blended), the particles, the UI.
  double skyMs = 0, shadowMs = 0, sceneMs = 0, particleMs = 0, uiMs = 0;
  // The stretch of a smaller scene onto the window (0 at full size).
  double upscaleMs = 0;
  // The fraction of the window's size the scene was drawn at, and that size in pixels.
  float renderScale = 1;
  int sceneWidth = 0, sceneHeight = 0;
  // Blobs drawn in place of the shadow map this frame (0 with the map).
  int blobShadows = 0;
  ShadowMode shadowMode = ShadowMode::Map;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders and makes the GL objects; false (logged) when that fails. Call with a
  // current context.
  bool Init(ShaderDialect dialect = ShaderDialect::Glsl330);
  bool initialized() const;
  // Frees the GL objects (the context must still be current); the destructor does nothing GL.
  void Shutdown();

  // Draws a frame for a screen (framebuffer) of this size in pixels.
  void Render(int screenWidth, int screenHeight);

  const RenderStats& stats() const;
  void SetFinishEachFrame(bool on);

  // Draws the world (shadow, scene, particles) at this fraction of the screen's size and
  // stretches it over the screen, filtered; the UI stays at full size on top. Clamped to
  // kMinRenderScale..1; 1 (the default) draws straight into the framebuffer.
  static constexpr float kMinRenderScale = 0.25f;
  void SetRenderScale(float scale);
  float renderScale() const;

  // The shadow map (the default) or blob shadows.
  void SetShadowMode(ShadowMode mode);
  ShadowMode shadowMode() const;

  // The UI's font families (sprite names are resolved through RenderWorld::sprites()).
  FontLibrary& fonts();

  // The framebuffer's pixels, RGBA, bottom row first; empty without a context.
  std::vector<uint8_t> ReadPixels(int x, int y, int width, int height) const;
  // ReadPixels of the whole screen written as a PNG; false (logged) on failure.
  bool SaveScreenshot(const std::string& path, int screenWidth, int screenHeight) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
