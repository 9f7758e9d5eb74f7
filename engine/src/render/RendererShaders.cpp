/*
 * Holds the GLSL text of the renderer's programs and turns a vertex and fragment pair into a
 * linked GL program. BuildProgram puts the dialect's version line in front of both texts, asks the
 * program cache for a finished program under them, and only on a miss compiles both stages through
 * Compile, links them and stores the result. Failure travels upward as 0: the step that fails logs
 * the driver's text, and the GL objects made so far are deleted. The sources take vertex data by
 * fixed location and uniforms by name, so changing either here changes what the drawing code must
 * supply.
 */
#include "render/RendererShaders.h"

#include "render/GlApi.h"

#include <string>

#include "eng/core/Log.h"
#include "eng/render/ProgramCache.h"

namespace eng::render_detail {

// Lighting is worked out per vertex, the highlight included: the meshes are low-poly and mostly
// flat-shaded and the sun is directional, so a face comes out nearly the same. The fragment keeps
// only what must vary across a face: the shadow taps and the fog. A software rasteriser pays for
// every instruction of every pixel, branches included.
const ShaderSource kMeshShader{"mesh", R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
// Per drawn piece: from an instance buffer when many are drawn at once, else constant values.
layout(location = 3) in mat4 aModel;          // locations 3-6
layout(location = 7) in mat3 aNormalMatrix;   // locations 7-9
layout(location = 10) in vec4 aTint;          // the material's colour
layout(location = 11) in vec4 aEmission;      // rgb emission, a: unlit (1) or lit (0)
layout(location = 12) in vec2 aSurface;       // specular, opaque (1) or blended (0)
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
uniform float uShadowStrength;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
out vec4 vLit;    // the colour in full light (the highlight included), alpha included
out vec3 vShade;  // what a full shadow takes away from it: part of the sunlight, all the highlight
out vec3 vShadowPos;
out float vDistance;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vec3 n = normalize(aNormalMatrix * aNormal);
  vec3 toCamera = uCameraPos - world.xyz;
  vDistance = length(toCamera);
  vec4 albedo = aTint * aColor;
  float lit = aEmission.a > 0.5 ? 0.0 : 1.0;
  float specular = aSurface.x;
  vec3 l = -uLightDir;
  float nl = dot(n, l);
  vec3 ambient = mix(vec3(1.0), mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5), lit);
  vec3 direct = albedo.rgb * uLightColor * (max(nl, 0.0) * lit);
  vec3 h = normalize(l + toCamera / max(vDistance, 0.0001));
  float power = mix(8.0, 96.0, specular);
  vec3 highlight = uLightColor * (specular * lit * pow(max(dot(n, h), 0.0), power) * step(0.0, nl));
  vLit = vec4(albedo.rgb * ambient + direct + highlight + aEmission.rgb, aSurface.y > 0.5 ? 1.0 : albedo.a);
  vShade = direct * uShadowStrength + highlight;
  // Looking the shadow up a little off the surface keeps a surface from shadowing itself. The
  // light's projection is orthographic, so w stays 1.
  vShadowPos = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz;
  gl_Position = uViewProj * world;
}
)",
                               R"(
precision highp float;
precision highp sampler2DShadow;
in vec4 vLit;
in vec3 vShade;
in vec3 vShadowPos;
in float vDistance;
uniform sampler2DShadow uShadowMap;
uniform float uShadowOn;
uniform vec2 uShadowTexel;
uniform vec2 uShadowFade;
uniform vec3 uFog;
uniform vec3 uFogColor;
layout(location = 0) out vec4 outColor;

float ShadowVisibility() {
  vec3 p = vShadowPos;
  if (uShadowOn < 0.5 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Four filtered taps half a texel off the centre: each compares against four texels, so
  // together they weigh a 3 x 3 texel square and the edge is a soft ramp.
  vec2 d = uShadowTexel * 0.5;
  float sum = texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), p.z));
  float fade = clamp((vDistance - uShadowFade.x) / max(uShadowFade.y - uShadowFade.x, 0.001), 0.0, 1.0);
  return mix(sum * 0.25, 1.0, fade);
}

void main() {
  float visibility = ShadowVisibility();
  vec3 color = vLit.rgb - vShade * (1.0 - visibility);
  if (uFog.z > 0.5) {
    float f = clamp((vDistance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    color = mix(color, uFogColor, f);
  }
  outColor = vec4(color, vLit.a);
}
)"};

// Position and model matrix sit at the same locations as in kMeshShader, 0 and 3 to 6, so vertex
// data laid out for that shader fits this one too. The depth comes from gl_Position alone; the
// constant white from the fragment stage carries no information. The normal offset against
// self-shadowing is not applied here but in the mesh shader, when it looks the shadow up.
const ShaderSource kShadowShader{"shadow", R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;  // per drawn piece, as in the mesh shader
uniform mat4 uViewProj;
void main() {
  gl_Position = uViewProj * (aModel * vec4(aPosition, 1.0));
}
)",
                                 R"(
precision highp float;
layout(location = 0) out vec4 outColor;
void main() {
  outColor = vec4(1.0);
}
)"};

// The sky is a grid of cells over the screen with its colour worked out at the corners: the
// gradient is smooth enough for that, and its pixels then cost no more than a copy. It is drawn
// after the opaque scene, just in front of the far plane, so only the pixels nothing covers pay.
const ShaderSource kSkyShader{"sky", R"(
precision highp float;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec3 vColor;
const int kColumns = 6;
const int kRows = 48;
void main() {
  int cell = gl_VertexID / 6;
  int corner = gl_VertexID - cell * 6;
  // Two triangles a cell: corners (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1).
  int cx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
  int cy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
  int column = cell - (cell / kColumns) * kColumns + cx;
  int row = cell / kColumns + cy;
  vec2 p = vec2(float(column) / float(kColumns), float(row) / float(kRows)) * 2.0 - 1.0;
  vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float up = dir.y;
  vColor = up >= 0.0 ? mix(uHorizon, uTop, pow(up, 0.6)) : mix(uHorizon, uGround, pow(-up, 0.35));
  gl_Position = vec4(p, 0.999999, 1.0);
}
)",
                              R"(
precision highp float;
in vec3 vColor;
layout(location = 0) out vec4 outColor;
void main() {
  outColor = vec4(vColor, 1.0);
}
)"};

// uFog holds the distance where fog starts in x, where it is full in y, and a switch in z. With x
// = 10 and y = 50, a fragment 30 away gets (30 - 10) / 40 = 0.5, half fog colour. The max with
// 0.001 keeps the division finite when both distances are equal. Only rgb is fogged, so alpha
// still holds the texture's and vertex colour's product for blending. kMeshShader uses the same
// formula: change both together, or particles and meshes fade differently.
const ShaderSource kParticleShader{"particle", R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
out vec2 vUv;
out vec4 vColor;
out float vDistance;
void main() {
  vUv = aUv;
  vColor = aColor;
  vDistance = length(aPosition - uCameraPos);
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)",
                                   R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
in float vDistance;
uniform sampler2D uTexture;
uniform vec3 uFog;
uniform vec3 uFogColor;
layout(location = 0) out vec4 outColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  if (uFog.z > 0.5) {
    float f = clamp((vDistance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor, f);
  }
  outColor = c;
}
)"};

// Maps positions from 0..uScreen to clip space -1..1: on an 800 x 600 uScreen, (400, 150) becomes
// (0, -0.5). There is no flip, so a y of 0 lands on the clip-space bottom edge. Both parts of
// uScreen must be non-zero because they divide the position.
const ShaderSource kUIShader{"ui", R"(
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)",
                             R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 outColor;
void main() {
  outColor = texture(uTexture, vUv) * vColor;
}
)"};

// One triangle larger than the screen, from the vertex index alone; the picture is sampled
// filtered, so a smaller scene stretches smoothly.
const ShaderSource kUpscaleShader{"upscale", R"(
precision highp float;
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)",
                                  R"(
precision highp float;
in vec2 vUv;
uniform sampler2D uTexture;
layout(location = 0) out vec4 outColor;
void main() {
  outColor = vec4(texture(uTexture, vUv).rgb, 1.0);
}
)"};

// GLSL ES 3.00 accepts #version only on the very first line, and the raw strings above open with a
// line break, so the line has to be put in front of them. Its own newline keeps the directive
// apart from the body.
const char* VersionLine(ShaderDialect dialect) {
  return dialect == ShaderDialect::GlslEs300 ? "#version 300 es\n" : "#version 330 core\n";
}

namespace {
// Compiles one stage from a body without a version line. The caller owns the returned shader and
// has to delete it; on 0 there is nothing left to delete.
GLuint Compile(GLenum type, const char* body, ShaderDialect dialect, const char* name) {
  GLuint s = glCreateShader(type);
  // GL joins the two strings itself; the null length array below tells it that both end in a zero
  // byte.
  const char* parts[2] = {VersionLine(dialect), body};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // A longer log is cut to fit with its terminator, and the zero fill leaves a valid empty
    // string if the driver writes nothing.
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string("[render] the ") + name + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
               " shader does not compile: " + log);
    // The shader object exists even though its compile failed, so it would leak without this.
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

// The caller owns the program, whether it was cached or newly linked, and has to look up its
// uniform locations itself.
uint32_t BuildProgram(const ShaderSource& source, ShaderDialect dialect) {
  // These full texts go to the cache both here and in Store. Because they include the version
  // line, the two dialects give different texts for the same source.
  const std::string vertex = std::string(VersionLine(dialect)) + source.vertex;
  const std::string fragment = std::string(VersionLine(dialect)) + source.fragment;
  if (GLuint cached = ProgramCache::Load(source.name, vertex, fragment)) return cached;
  // Compile adds the version line itself, so it gets the bare body; passing the joined text would
  // give it two #version lines. Both stages are compiled before either is checked, so one run logs
  // the errors of both.
  GLuint vs = Compile(GL_VERTEX_SHADER, source.vertex, dialect, source.name);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, source.fragment, dialect, source.name);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // A shader that is still attached is only marked here and goes away with the program. Doing it
  // before the link check covers success and failure alike.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Error(std::string("[render] the ") + source.name + " shaders do not link: " + log);
    glDeleteProgram(p);
    return 0;
  }
  // Reached only after a successful link, so a broken program is never stored.
  ProgramCache::Store(p, source.name, vertex, fragment);
  return p;
}

}  // namespace eng::render_detail
