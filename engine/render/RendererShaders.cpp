/*
 * Holds the GLSL text of the renderer's five shaders and turns one vertex and fragment pair into a
 * linked OpenGL program. The bodies carry no version line: BuildProgram hands both stages to
 * Compile, which puts the line for the wanted dialect in front, so one text serves desktop GL and
 * GL ES. Failures are logged under the shader's name and come back as 0. BuildProgram needs a
 * current GL context, and the caller owns the program it returns.
 */
#include "engine/render/RendererShaders.h"

#include <epoxy/gl.h>

#include <string>

#include "engine/core/Log.h"

namespace eng::render_detail {

// uLightDir points the way the light travels, so the shader negates it. uShadowMatrix has to land
// in 0 to 1; positions outside the map count as lit. Shadow dims the direct light and the
// highlight but not the ambient: full shadow at strength 0.8 keeps 0.2 of the diffuse part. uFog
// holds start, end and an on switch; with 10 and 50, a point 20 away is a quarter fog.
const ShaderSource kMeshShader{"mesh", R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
out vec4 vShadowPos;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec3 n = normalize(uNormalMatrix * aNormal);
  vWorldPos = world.xyz;
  vNormal = n;
  vColor = aColor;
  // Looking the shadow up a little off the surface keeps a surface from shadowing itself.
  vShadowPos = uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0);
  gl_Position = uViewProj * world;
}
)",
                               R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec4 vShadowPos;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uUnlit;
uniform float uSpecular;
uniform float uOpaque;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform sampler2DShadow uShadowMap;
uniform float uShadowOn;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform vec2 uShadowFade;
uniform vec3 uFog;
uniform vec3 uFogColor;
layout(location = 0) out vec4 outColor;

float ShadowVisibility(float viewDistance) {
  if (uShadowOn < 0.5) return 1.0;
  vec3 p = vShadowPos.xyz / vShadowPos.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Nine filtered taps: each compares against four texels, so the edge is a soft ramp.
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel * 1.5, p.z));
  float lit = sum / 9.0;
  float fade = clamp((viewDistance - uShadowFade.x) / max(uShadowFade.y - uShadowFade.x, 0.001), 0.0, 1.0);
  return mix(lit, 1.0, fade);
}

void main() {
  vec4 albedo = uColor * vColor;
  vec3 toCamera = uCameraPos - vWorldPos;
  float viewDistance = length(toCamera);
  vec3 color;
  if (uUnlit > 0.5) {
    color = albedo.rgb;
  } else {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -uLightDir;
    float diffuse = max(dot(n, l), 0.0);
    float visibility = ShadowVisibility(viewDistance);
    float direct = diffuse * (1.0 - uShadowStrength * (1.0 - visibility));
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    color = albedo.rgb * (ambient + uLightColor * direct);
    if (uSpecular > 0.0) {
      vec3 h = normalize(l + toCamera / max(viewDistance, 0.0001));
      float power = mix(8.0, 96.0, uSpecular);
      color += uLightColor * (uSpecular * pow(max(dot(n, h), 0.0), power) * step(0.0, dot(n, l)) * visibility);
    }
  }
  color += uEmission;
  if (uFog.z > 0.5) {
    float f = clamp((viewDistance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    color = mix(color, uFogColor, f);
  }
  outColor = vec4(color, uOpaque > 0.5 ? 1.0 : albedo.a);
}
)"};

// Reads the position alone, at the same location as the mesh shader, so mesh vertices can be drawn
// without their normals and colors.
const ShaderSource kShadowShader{"shadow", R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() {
  gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)",
                                 R"(
precision highp float;
layout(location = 0) out vec4 outColor;
void main() {
  outColor = vec4(1.0);
}
)"};

// Vertex numbers 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), so no vertex buffer is
// read. The depth sits just inside the far plane. The fragment stage unprojects a near and a far
// point to get the view direction; its height picks the color, and powers below 1 make the change
// quickest near the horizon.
const ShaderSource kSkyShader{"sky", R"(
precision highp float;
out vec2 vNdc;
void main() {
  // One triangle that covers the screen, made from the vertex number alone.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.999999, 1.0);
}
)",
                              R"(
precision highp float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
layout(location = 0) out vec4 outColor;
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float up = dir.y;
  vec3 color = up >= 0.0 ? mix(uHorizon, uTop, pow(up, 0.6)) : mix(uHorizon, uGround, pow(-up, 0.35));
  outColor = vec4(color, 1.0);
}
)"};

// Positions arrive in world space, so there is no model matrix. Locations 0 to 2 follow the field
// order of ParticleVertex. Fog changes the color but leaves alpha alone, so a faded particle stays
// faded.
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

// Positions are in the units of uScreen with the origin at the bottom left: on an 800 by 600
// screen, (400, 300) lands at (0, 0) in clip space, the center.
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

const char* VersionLine(ShaderDialect dialect) {
  return dialect == ShaderDialect::GlslEs300 ? "#version 300 es\n" : "#version 330 core\n";
}

namespace {
GLuint Compile(GLenum type, const char* body, ShaderDialect dialect, const char* name) {
  GLuint s = glCreateShader(type);
  // GLSL lets nothing but blanks and comments stand before the version line, so it goes in as the
  // first string. The null lengths below mean both strings end at their terminator.
  const char* parts[2] = {VersionLine(dialect), body};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string("[render] the ") + name + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
               " shader does not compile: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

uint32_t BuildProgram(const ShaderSource& source, ShaderDialect dialect) {
  GLuint vs = Compile(GL_VERTEX_SHADER, source.vertex, dialect, source.name);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, source.fragment, dialect, source.name);
  // Both stages are compiled before this test, so one run logs the errors of both. If just one
  // failed, the other has to be deleted here or it would leak.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // An attached shader is only marked for deletion; GL frees it along with the program, so the
  // caller has just the program to delete.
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
  return p;
}

}  // namespace eng::render_detail
