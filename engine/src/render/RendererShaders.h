#pragma once
// The renderer's shader programs (internal to engine/render). Each source is the body after the
// version line, written so it compiles as GLSL 330 core and as GLSL ES 300 alike.
#include <cstdint>

#include "eng/render/Renderer.h"

namespace eng::render_detail {

struct ShaderSource {
  const char* name;
  const char* vertex;
  const char* fragment;
};

extern const ShaderSource kMeshShader;      // lit, shadowed, fogged geometry
extern const ShaderSource kShadowShader;    // depth only, for the shadow map
extern const ShaderSource kSkyShader;       // the gradient behind everything
extern const ShaderSource kParticleShader;  // textured, fogged, blended quads
extern const ShaderSource kUIShader;        // screen-space textured triangles
extern const ShaderSource kUpscaleShader;   // a smaller scene's picture stretched over the screen

// Compiles and links with the dialect's version line; 0 (logged with the compiler's words) on
// failure. Needs a current context. A program linked in an earlier run comes from the program
// cache when one is set (ProgramCache.h).
uint32_t BuildProgram(const ShaderSource& source, ShaderDialect dialect);
const char* VersionLine(ShaderDialect dialect);

}  // namespace eng::render_detail
