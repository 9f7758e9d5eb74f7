/*
 * Draws a frame with OpenGL: shadows, the opaque scene, the sky, blended parts and particles, then
 * the UI on top. Render picks the picture's size, clears it and hands the main camera and light to
 * the passes. QueueScene sorts what the view frustum keeps into plain parts and instanced batches
 * of shapes, which DrawOpaque and DrawParts then submit. The passes share GL state, the GPU cache
 * and the frame's stats, so their order matters and some rely on what an earlier one set. Init has
 * to succeed before a frame can be drawn.
 */
#include "eng/render/Renderer.h"

#include "render/GlApi.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <deque>
#include <type_traits>
#include <unordered_map>

#include "eng/animation/Animator.h"
#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/particles/ParticleSystem.h"
#include "eng/render/Camera.h"
#include "eng/render/Light.h"
#include "eng/render/MeshRenderer.h"
#include "eng/render/Screenshot.h"
#include "eng/ui/UIDrawList.h"
#include "render/GpuCache.h"
#include "render/ParticleQuads.h"
#include "render/RenderWorld.h"
#include "render/RendererShaders.h"
#include "render/SceneTarget.h"
#include "render/ViewMath.h"

namespace eng {

using namespace render_detail;

namespace {

constexpr float kCasterReach = 60.f;  // how far towards the light shadow casters are looked for
// Without any light the scene is lit by a sun from above and in front, so it stays readable.
const Vector3 kDefaultLightDirection = Vector3{0.3f, -1.f, 0.45f}.Normalized();

// Init fills these by position, so the order of the fields must match its list of names.
struct MeshUniforms {
  GLint viewProj, shadowMatrix, shadowNormalOffset, lightDir, lightColor, ambientSky, ambientGround, cameraPos,
      shadowMap, shadowOn, shadowStrength, shadowTexel, shadowFade, fog, fogColor;
};
struct ShadowUniforms {
  GLint viewProj;
};

// The attribute locations of what the mesh and shadow shaders take per drawn piece.
constexpr GLuint kModelAttrib = 3;   // 4 columns
// A matrix attribute takes one location per column: the model fills 3 to 6 and the normal matrix 7
// to 9, so the tint can start no lower than 10.
constexpr GLuint kNormalAttrib = 7;  // 3 columns
constexpr GLuint kTintAttrib = 10;
constexpr GLuint kEmissionAttrib = 11;
constexpr GLuint kSurfaceAttrib = 12;

// One piece as the mesh shader takes it from the instance buffer.
struct PieceInstance {
  // DrawBatch finds the fields by offsetof and steps by the size of the struct: 35 floats, 140
  // bytes.
  float model[16];
  float normal[9];
  float tint[4];
  float emission[4];  // rgb, then 1 for unlit
  float surface[2];   // specular, then 1 for opaque
};
// One piece as the shadow shader takes it.
struct CasterInstance {
  float model[16];
};

// Shapes of the same kind, tessellation and handedness are drawn together.
struct ShapeKey {
  Mesh::Shape shape;
  // True when the placed transform has a negative determinant. Such pieces need the other front
  // face, which is set per draw, so they cannot share one with unmirrored pieces.
  bool mirrored;
  bool operator==(const ShapeKey& o) const { return shape == o.shape && mirrored == o.mirrored; }
};
// Packs the kind from bit 0, the handedness at bit 8 and the low 16 bits of segments and rings
// from bits 16 and 32, then mixes in the ratio's bits. Counts that differ only above 16 bits
// collide, which costs time alone, since the map still compares keys with operator==.
struct ShapeKeyHash {
  size_t operator()(const ShapeKey& k) const {
    uint32_t ratio = 0;
    std::memcpy(&ratio, &k.shape.ratio, sizeof ratio);
    uint64_t h = static_cast<uint64_t>(k.shape.kind) | (static_cast<uint64_t>(k.mirrored) << 8) |
                 (static_cast<uint64_t>(static_cast<uint32_t>(k.shape.segments) & 0xffff) << 16) |
                 (static_cast<uint64_t>(static_cast<uint32_t>(k.shape.rings) & 0xffff) << 32);
    h ^= static_cast<uint64_t>(ratio) * 0x9E3779B97F4A7C15ull;
    // Folds high bits into the low ones, so a table that picks its bucket from the low bits sees
    // the whole key.
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

// The pieces of a pass grouped by shape: each group is one instanced draw, its pieces nearest
// first, the groups one after another in `ordered` (the instance buffer's contents).
template <class Instance>
struct PieceBatches {
  // `first` means nothing until Order has run; it and `count` then give the batch's range in
  // `ordered`.
  struct Batch {
    ShapeKey key;
    float nearest = 0;
    int first = 0, count = 0;
  };
  // Sorting these small records instead of the instances means each matrix is copied just once, at
  // the end of Order.
  struct Queued {
    int batch;
    float distance;
    uint32_t index;
  };
  std::vector<Batch> batches;
  std::vector<Instance> queued, ordered;
  std::vector<Queued> order;
  std::unordered_map<ShapeKey, int, ShapeKeyHash> index;

  // `ordered` is not emptied here. Order does that by resizing it, so it must run even when
  // nothing was added, or last frame's instances would be drawn again.
  void Clear() {
    batches.clear();
    queued.clear();
    order.clear();
    index.clear();
  }
  // Opens a batch the first time a key is seen and returns a blank instance for the caller to
  // fill. Fill it at once: the next Add may move `queued` and leave the reference dangling.
  Instance& Add(const ShapeKey& key, float distance) {
    auto [it, fresh] = index.try_emplace(key, static_cast<int>(batches.size()));
    if (fresh) batches.push_back({key, distance, 0, 0});
    Batch& b = batches[static_cast<size_t>(it->second)];
    b.nearest = std::min(b.nearest, distance);
    ++b.count;
    order.push_back({it->second, distance, static_cast<uint32_t>(queued.size())});
    return queued.emplace_back();
  }
  // Sorts by batch and then by distance, and gives the batches their ranges by a running sum.
  // Batches of 2 and 3 pieces get `first` 0 and 2, and `ordered` holds the first batch's two
  // pieces, nearest first, then the other's three.
  void Order() {
    std::sort(order.begin(), order.end(), [](const Queued& a, const Queued& b) {
      return a.batch != b.batch ? a.batch < b.batch : a.distance < b.distance;
    });
    int first = 0;
    for (Batch& b : batches) {
      b.first = first;
      first += b.count;
    }
    ordered.resize(queued.size());
    for (size_t i = 0; i < order.size(); ++i) ordered[i] = queued[order[i].index];
  }
};

// Matrix4 stores its columns one after another, with the translation in m[12] to m[14], so a plain
// copy is already in the order the attributes take.
void ColumnsOf(const Matrix4& m, float out[16]) { std::memcpy(out, m.m, sizeof(float) * 16); }
struct SkyUniforms {
  GLint invViewProj, top, horizon, ground;
};
struct ParticleUniforms {
  GLint viewProj, cameraPos, texture, fog, fogColor;
};
struct UIUniforms {
  GLint screen, texture;
};

// GL_FALSE asks for no transpose, since the matrix is stored by columns as GL expects.
void SetMatrix(GLint location, const Matrix4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, m.m); }
void SetColor3(GLint location, Color c) { glUniform3f(location, c.r, c.g, c.b); }

// The upper 3x3 of the inverse transpose, for normals.
void NormalMatrix(const Matrix4& model, float out[9]) {
  // Reading the inverse with row and column swapped gives its transpose. A model scaled by (2, 1,
  // 1) gets 0.5 for x, which keeps the normal of a slanted face at right angles to it. The result
  // is not of unit length.
  const Matrix4 inv = model.Inverse();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = inv.m[r * 4 + c];
}

// The transform of a piece drawn on its own: the attributes' constant values.
void SetModelAttributes(const Matrix4& model) {
  // GL uses these constant values only where the bound vertex array has the attribute's array
  // disabled. DrawBatch enables those arrays on the vertex arrays of the unit shapes, while the
  // meshes drawn this way have their own.
  for (GLuint c = 0; c < 4; ++c) glVertexAttrib4fv(kModelAttrib + c, model.m + 4 * c);
}

// Both the instanced pieces and DrawParts take their material from here, so a material reaches the
// shader the same way on either path.
void FillMaterial(const Material& m, PieceInstance& out) {
  out.tint[0] = m.color.r, out.tint[1] = m.color.g, out.tint[2] = m.color.b, out.tint[3] = m.color.a;
  out.emission[0] = m.emission.r, out.emission[1] = m.emission.g, out.emission[2] = m.emission.b;
  out.emission[3] = m.unlit ? 1.f : 0.f;
  out.surface[0] = mathf::Clamp01(m.specular);
  out.surface[1] = m.transparent ? 0.f : 1.f;
}

// Callers use the sign: a scale of (-1, 1, 1) gives -1 and turns the winding round, while
// mirroring two axes gives +1 and keeps it. A flattened transform gives 0 and counts as not
// mirrored.
float Determinant3(const Matrix4& t) {
  const float* m = t.m;
  return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) + m[8] * (m[1] * m[6] - m[5] * m[2]);
}

// Boxes the eight transformed corners along the world's axes. Under rotation the box may be larger
// than the mesh needs, so culling with it may keep too much but does not drop a mesh that shows.
Bounds TransformBounds(const Bounds& local, const Matrix4& m) {
  Bounds out = Bounds::Empty();
  // The bits of i choose the side on each axis: i = 5 takes max x, min y and max z.
  for (int i = 0; i < 8; ++i)
    out.Encapsulate(m.MultiplyPoint({(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                                     (i & 4) ? local.max.z : local.min.z}));
  return out;
}

// Alpha falls from the centre to 0 at the rim. Halfway out the squared distance is 0.25, so alpha
// is 0.75 * 0.75 = 0.5625, stored as 143. The colour stays white even at zero alpha, so filtering
// brings in no dark fringe.
std::shared_ptr<Texture2D> SoftDisc(int size) {
  auto t = Texture2D::Make(size, size, {255, 255, 255, 0});
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The half samples the texel's centre, which keeps the disc symmetric: at size 64 the first
      // and last texels lie at -0.984 and +0.984.
      const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
      const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
      // Without the clamp the corners would turn visible again: near d = 2 the square of 1 - d is
      // back at almost 1.
      const float d = std::min(1.f, dx * dx + dy * dy);
      const float a = (1 - d) * (1 - d);
      t->SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255.f))});
    }
  return t;
}

// Whether the sky gradient differs anywhere on screen from the clear colour. With fog the sky
// below the horizon is the fog's colour, which the screen was cleared to, so a view that looks
// down (the usual one, behind the runner) needs no sky at all. A pixel's view direction is linear
// across the screen before it is normalised, so its height is highest at a corner.
bool SkyShows(const Camera& cam, const Matrix4& viewProj) {
  // Without fog the screen was cleared to the horizon colour alone, so the gradient has to be
  // drawn.
  if (!cam.fog()) return true;
  const Matrix4 inv = viewProj.Inverse();
  for (float x : {-1.f, 1.f})
    for (float y : {-1.f, 1.f}) {
      // Takes the corner back to the world on the near (-1) and the far plane (1). After the
      // divide by w, far minus near points along the view ray, and a positive y means it looks
      // above the horizon. One such corner is enough.
      const Vector4 a = Multiply(inv, {x, y, -1, 1}), b = Multiply(inv, {x, y, 1, 1});
      if (b.y / b.w - a.y / a.w > 0) return true;
    }
  return false;
}

// The mesh a renderer draws when its bounds span `pixels` of the picture: the coarse copy while
// that is under the renderer's limit.
const Mesh& PickMesh(const MeshRenderer& r, float pixels) {
  // A copy with other parts would take other materials: it is not used.
  if (r.coarseMesh() && pixels < r.coarsePixels() && r.coarseMesh()->partCount() == r.mesh()->partCount())
    return *r.coarseMesh();
  return *r.mesh();
}

// One piece of a mesh renderer queued for drawing.
struct DrawPart {
  // Borrowed for one frame: QueueScene fills these and the draws later in the same Render read
  // them, so the scene and the cache's entries must hold still in between.
  const MeshRenderer* renderer;
  const GpuMesh* gpu;
  Matrix4 model;
  int part;
  float distance;
  bool mirrored;
};

}  // namespace

// GL names are 0 until made and go back to 0 when deleted, so Shutdown can also clean up after an
// Init that failed halfway.
struct Renderer::Impl {
  bool ready = false;
  ShaderDialect dialect = ShaderDialect::Glsl330;
  GLuint meshProgram = 0, shadowProgram = 0, skyProgram = 0, particleProgram = 0, uiProgram = 0;
  MeshUniforms mu{};
  ShadowUniforms su{};
  SkyUniforms sku{};
  ParticleUniforms pu{};
  UIUniforms uu{};
  // The sky draws without vertex attributes, but a core profile still wants a vertex array bound.
  GLuint emptyVao = 0;
  GLuint particleVao = 0, particleVbo = 0;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  GLuint shadowFbo = 0, shadowTexture = 0;
  // Side of the map now standing, 0 for none. SetSceneUniforms tests it before dividing by it.
  int shadowSize = 0;
  float renderScale = 1;
  ShadowMode shadowMode = ShadowMode::Map;
  SceneTarget sceneTarget;
  std::vector<BlobSource> blobSources;
  std::vector<Bounds> ground;

  GpuCache cache;
  SpriteLibrary noSprites;  // without an engine
  UIBatcher ui;
  std::shared_ptr<const Texture2D> white = Texture2D::Make(1, 1);
  std::shared_ptr<const Texture2D> disc = SoftDisc(64);
  std::vector<UIDrawItem> drawList;
  // Shared by the blob shadows and the particles: each clears it, fills it and uploads it before
  // the other has its turn.
  std::vector<ParticleVertex> particleVertices;
  std::vector<DrawPart> opaque, transparent;
  PieceBatches<PieceInstance> pieces;
  PieceBatches<CasterInstance> casters;
  GLuint pieceVbo = 0, casterVbo = 0;
  // The builders' shapes at unit size, made on first use and kept for the run.
  std::unordered_map<ShapeKey, std::shared_ptr<const Mesh>, ShapeKeyHash> shapes;
  // The opaque draws in order, nearest first: >= 0 a part of `opaque`, < 0 batch -1 - i of `pieces`.
  std::vector<std::pair<float, int>> opaqueOrder;
  // DrawOpaque's run of plain parts, kept as a member for its capacity and empty between calls.
  std::vector<DrawPart> runScratch;

  RenderStats stats;
  std::deque<double> recent;
  bool finishEachFrame = false;
  std::chrono::steady_clock::time_point lap;

  // The time since the last lap, the GPU's work included when each frame is finished.
  double Lap() {
    if (finishEachFrame) glFinish();
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - lap).count();
    lap = now;
    return ms;
  }

  // How far from the camera shadows reach. A scene drawn smaller reaches less far in step: the
  // shadow pass's cost is its casters' triangles, most of them far off, where a small picture
  // shows their shadows as a few blurred pixels (at the floor of 0.5 the pass costs about a third
  // less).
  float ShadowReach(const RenderSettings& rs, const Camera& cam) const {
    // With a shadow distance of 60, a render scale of 0.7 reaches 42; anything under 0.5 counts as
    // 0.5 and reaches 30. It reads the scale really in use, which Render stores before the passes.
    // The shadow map and the fade in SetSceneUniforms must both use this reach.
    return std::min(rs.shadowDistance * std::clamp(stats.renderScale, 0.5f, 1.f), cam.farClipPlane());
  }

  bool Init(ShaderDialect d);
  void Shutdown();
  void Render(int w, int h);
  bool EnsureShadowMap(int size);
  void DrawSky(const Camera& cam, const Matrix4& viewProj);
  Matrix4 DrawShadowMap(const RenderWorld& world, const Camera& cam, float aspect, Vector3 lightDir, float& texel);
  void QueueScene(const RenderWorld& world, const Camera& cam, const Frustum& frustum);
  void SetSceneUniforms(const RenderWorld& world, const Camera& cam, const Matrix4& viewProj,
                        const Matrix4& shadowMatrix, float texel, bool shadows, Vector3 lightDir, const Light* light);
  void DrawParts(const std::vector<DrawPart>& parts);
  void DrawOpaque();
  const GpuMesh* ShapeMesh(const Mesh::Shape& shape);
  template <class Instance>
  void DrawBatch(const typename PieceBatches<Instance>::Batch& b, GLuint vbo, bool shadow);
  void DrawParticles(const Camera& cam, const Matrix4& viewProj);
  void DrawBlobShadows(const RenderWorld& world, const Camera& cam, const Matrix4& viewProj, const Frustum& frustum,
                       float strength);
  void UseParticleProgram(const Camera& cam, const Matrix4& viewProj);
  void DrawUI(int w, int h);
  // Counts what it draws, so plain indexed draws should go through here. The instanced and
  // glDrawArrays calls add to the stats themselves.
  void Draw(GLenum mode, GLsizei count, GLenum type, const void* offset, int triangles) {
    glDrawElements(mode, count, type, offset);
    ++stats.drawCalls;
    stats.triangles += triangles;
  }
};

// Needs a current GL context. If one program fails to build, Shutdown deletes the ones that did
// and `ready` stays false, so Init can be tried again.
bool Renderer::Impl::Init(ShaderDialect d) {
  dialect = d;
  meshProgram = BuildProgram(kMeshShader, d);
  shadowProgram = BuildProgram(kShadowShader, d);
  skyProgram = BuildProgram(kSkyShader, d);
  particleProgram = BuildProgram(kParticleShader, d);
  uiProgram = BuildProgram(kUIShader, d);
  if (!meshProgram || !shadowProgram || !skyProgram || !particleProgram || !uiProgram) {
    Shutdown();
    return false;
  }
  // A uniform the linker dropped gives -1, which the glUniform calls silently ignore, so it needs
  // no special case.
  auto u = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
  GLuint p = meshProgram;
  mu = {u(p, "uViewProj"),
        u(p, "uShadowMatrix"),
        u(p, "uShadowNormalOffset"),
        u(p, "uLightDir"),
        u(p, "uLightColor"),
        u(p, "uAmbientSky"),
        u(p, "uAmbientGround"),
        u(p, "uCameraPos"),
        u(p, "uShadowMap"),
        u(p, "uShadowOn"),
        u(p, "uShadowStrength"),
        u(p, "uShadowTexel"),
        u(p, "uShadowFade"),
        u(p, "uFog"),
        u(p, "uFogColor")};
  su = {u(shadowProgram, "uViewProj")};
  sku = {u(skyProgram, "uInvViewProj"), u(skyProgram, "uTop"), u(skyProgram, "uHorizon"), u(skyProgram, "uGround")};
  pu = {u(particleProgram, "uViewProj"), u(particleProgram, "uCameraPos"), u(particleProgram, "uTexture"),
        u(particleProgram, "uFog"), u(particleProgram, "uFogColor")};
  uu = {u(uiProgram, "uScreen"), u(uiProgram, "uTexture")};

  glGenVertexArrays(1, &emptyVao);
  // The instance buffers get no attribute layout here: DrawBatch sets it for each batch, as each
  // starts at another offset.
  glGenBuffers(1, &pieceVbo);
  glGenBuffers(1, &casterVbo);

  glGenVertexArrays(1, &particleVao);
  glGenBuffers(1, &particleVbo);
  // The vertex array records each attribute pointer together with the buffer bound at that moment,
  // so the buffer must be bound before the pointers are set.
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                        reinterpret_cast<const void*>(offsetof(ParticleVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                        reinterpret_cast<const void*>(offsetof(ParticleVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                        reinterpret_cast<const void*>(offsetof(ParticleVertex, color)));

  glGenVertexArrays(1, &uiVao);
  glGenBuffers(1, &uiVbo);
  glGenBuffers(1, &uiIbo);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  // The index buffer's binding belongs to the vertex array. DrawUI relies on this: it binds uiVao
  // and then fills the indices without binding uiIbo again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                        reinterpret_cast<const void*>(offsetof(UIVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                        reinterpret_cast<const void*>(offsetof(UIVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                        reinterpret_cast<const void*>(offsetof(UIVertex, color)));
  glBindVertexArray(0);
  ready = true;
  return true;
}

// Tests and zeroes each name, so it works on a partly built renderer. The GL context must still be
// current, and the destructor does not call this.
void Renderer::Impl::Shutdown() {
  cache.Clear();
  for (GLuint* prog : {&meshProgram, &shadowProgram, &skyProgram, &particleProgram, &uiProgram})
    if (*prog) glDeleteProgram(*prog), *prog = 0;
  for (GLuint* vao : {&emptyVao, &particleVao, &uiVao})
    if (*vao) glDeleteVertexArrays(1, vao), *vao = 0;
  shapes.clear();
  for (GLuint* buf : {&particleVbo, &uiVbo, &uiIbo, &pieceVbo, &casterVbo})
    if (*buf) glDeleteBuffers(1, buf), *buf = 0;
  if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo), shadowFbo = 0;
  if (shadowTexture) glDeleteTextures(1, &shadowTexture), shadowTexture = 0;
  shadowSize = 0;
  sceneTarget.Release();
  ready = false;
}

// Returns at once while a map of the right size stands. If the framebuffer is incomplete it is
// deleted and false returned, so the next call starts afresh. A rebuild leaves the shadow
// framebuffer bound, and Render has to bind the scene again afterwards.
bool Renderer::Impl::EnsureShadowMap(int size) {
  // 100 becomes 256 and 8192 becomes 4096. The clamp comes before the comparison, or a setting out
  // of range would rebuild the map each frame.
  size = std::clamp(size, 256, 4096);
  if (shadowFbo && shadowSize == size) return true;
  if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
  if (!shadowTexture) glGenTextures(1, &shadowTexture);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  // 16 bits over the light's depth range (some 150 m) are steps of a few millimetres, well under
  // the slope offset, at half the memory of 24.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a shadow sampler's lookup yields how far the point is lit instead of a
  // depth, and linear filtering can blend the results of neighbouring texels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
  // There is no colour attachment, so no colour buffer may be named for drawing or reading. OpenGL
  // ES has glDrawBuffers but not glDrawBuffer.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!complete) {
    Log::Error("[render] the shadow map cannot be made; drawing without shadows");
    glDeleteFramebuffers(1, &shadowFbo);
    shadowFbo = 0;
  }
  shadowSize = complete ? size : 0;
  return complete;
}

void Renderer::Impl::DrawSky(const Camera& cam, const Matrix4& viewProj) {
  // Drawn after the opaque scene just before the far plane: the depth test leaves it only the
  // pixels nothing covers.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);  // a shallow depth buffer may round the sky's depth to the cleared 1
  // The depth mask and function stay like this on return; the blended pass sets its own.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glUseProgram(skyProgram);
  SetMatrix(sku.invViewProj, viewProj.Inverse());
  // With fog the sky meets the fogged distance in the fog's colour, so the far edge of the
  // ground never shows against it.
  SetColor3(sku.top, cam.skyTopColor());
  SetColor3(sku.horizon, cam.fog() ? cam.fogColor() : cam.skyHorizonColor());
  SetColor3(sku.ground, cam.fog() ? cam.fogColor() : cam.skyGroundColor());
  glBindVertexArray(emptyVao);
  // Must agree with the grid in the shader, since no vertex buffer says how much there is: 288
  // cells of two triangles make 1728 vertices and 576 triangles.
  constexpr int kSkyCells = 6 * 48;  // the sky shader's columns x rows
  glDrawArrays(GL_TRIANGLES, 0, kSkyCells * 6);
  ++stats.drawCalls;
  stats.triangles += kSkyCells * 2;
}

// Draws the casters' depth as the light sees them and returns the matrix from world space to the
// map. `texel` receives the world size of one shadow texel. EnsureShadowMap must have succeeded
// first, and the shadow framebuffer and its viewport are still bound on return.
Matrix4 Renderer::Impl::DrawShadowMap(const RenderWorld& world, const Camera& cam, float aspect, Vector3 lightDir,
                                      float& texel) {
  const RenderSettings& settings = world.settings();
  // At least one unit past the near plane, so the slice of view to be fitted has some depth even
  // when the reach is 0.
  const float distance = std::max(cam.nearClipPlane() + 1.f, ShadowReach(settings, cam));
  ShadowView sv = FitDirectionalShadow(cam.transform().position(), cam.transform().rotation(), cam.fieldOfView(),
                                       aspect, cam.nearClipPlane(), distance, lightDir, shadowSize, kCasterReach);
  texel = sv.worldTexel;
  // Casters are culled against the light's view, not the camera's: something outside the picture
  // can still throw its shadow into it.
  const Frustum frustum = Frustum::FromMatrix(sv.viewProjection);

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, shadowSize, shadowSize);
  // glClear obeys the depth mask, so writing must be on before the clear.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Closed shapes cast from their fronts alone (the surface nearest the light is always a front,
  // so the map is the same for half the triangles); open ones cast from both sides. The slope
  // offset keeps lit faces free of acne.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // `culling` and `front` mirror the GL state, so the loop changes it only when a mesh needs
  // something else. They must start out matching the calls around them.
  bool culling = true;
  GLenum front = GL_CW;
  glFrontFace(front);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.f);
  glUseProgram(shadowProgram);
  SetMatrix(su.viewProj, sv.viewProjection);
  const float texelsPerUnit = 1.f / std::max(texel, 1e-6f);
  // The batches are ordered by distance from the camera, not the light. That affects just the
  // order of drawing; the depth test settles the same map.
  const Vector3 eye = cam.transform().position();
  casters.Clear();
  for (MeshRenderer* r : world.renderers()) {
    // A layer hidden from this camera casts no shadow either.
    if (!r->castShadows() || !cam.ShowsLayer(r->gameObject().layer())) continue;
    if (!r->mesh()) continue;
    const Matrix4 model = r->transform().localToWorldMatrix();
    const Bounds box = TransformBounds(r->mesh()->bounds(), model);
    if (!frustum.Intersects(box)) continue;
    // Measured in texels of the shadow map rather than pixels: a box 2 units across at 0.1 units a
    // texel spans 20. A renderer may so use its coarse copy here and the full mesh in the scene.
    const Mesh& mesh = PickMesh(*r, box.size().Magnitude() * texelsPerUnit);
    if (mesh.composed()) {
      // Batched by shape below; blended parts cast no shadow.
      const float away = Vector3::Distance(box.center(), eye);
      for (const Mesh::Piece& piece : mesh.pieces()) {
        if (r->material(piece.part).transparent) continue;
        // The handedness is taken from the combined transform, because a mirrored piece in a
        // mirrored model comes out unmirrored.
        const Matrix4 placed = model * piece.transform;
        ColumnsOf(placed, casters.Add({piece.shape, Determinant3(placed) < 0}, away).model);
      }
      continue;
    }
    // PickMesh returns a reference, while the cache takes the pointer that holds the mesh;
    // comparing addresses tells which of the two was picked.
    const GpuMesh* gpu = cache.Mesh(&mesh == r->mesh().get() ? r->mesh() : r->coarseMesh());
    if (!gpu) continue;
    if (mesh.closed() != culling) {
      culling = mesh.closed();
      if (culling) glEnable(GL_CULL_FACE);
      else glDisable(GL_CULL_FACE);
    }
    // A mirroring transform turns the corners' order round.
    const GLenum wantFront = Determinant3(model) < 0 ? GL_CCW : GL_CW;
    if (wantFront != front) glFrontFace(front = wantFront);
    SetModelAttributes(model);
    glBindVertexArray(gpu->vao);
    // The parts lie one after another in the index buffer, so a run of opaque ones is one draw.
    uint32_t first = 0, count = 0;
    // Draws the pending run, if there is one, and empties it. Opaque parts of 30, 60 and 12
    // indices become one draw of 102; if the middle one is blended, they become draws of 30 and
    // 12.
    auto flush = [&] {
      if (count > 0)
        Draw(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
             reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)),
             static_cast<int>(count / 3));
      count = 0;
    };
    for (size_t part = 0; part < gpu->parts.size(); ++part) {
      const auto& pr = gpu->parts[part];
      if (pr.indexCount == 0) continue;
      if (r->material(static_cast<int>(part)).transparent) {
        flush();
        continue;
      }
      // A run is just a start and a count, so a part that does not begin where the run ends needs
      // a draw of its own.
      if (count > 0 && first + count != pr.firstIndex) flush();
      if (count == 0) first = pr.firstIndex;
      count += pr.indexCount;
    }
    flush();
  }
  casters.Order();
  if (!casters.ordered.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, casterVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(casters.ordered.size() * sizeof(CasterInstance)),
                 casters.ordered.data(), GL_STREAM_DRAW);
    glEnable(GL_CULL_FACE);
    for (const auto& b : casters.batches) DrawBatch<CasterInstance>(b, casterVbo, true);
  }
  // This is global GL state: left on, the offset would shift the scene's own depths.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glFrontFace(GL_CW);
  // From clip space (-1..1) to the map's texture and depth range (0..1).
  Matrix4 bias;
  // Sets just the scale and the shift and relies on a new Matrix4 being the identity. Clip -1
  // becomes -0.5 + 0.5 = 0, and 1 becomes 1.
  bias.m[0] = bias.m[5] = bias.m[10] = 0.5f;
  bias.m[12] = bias.m[13] = bias.m[14] = 0.5f;
  return bias * sv.viewProjection;
}

// Sorts the visible scene into `opaqueOrder`, which mixes plain parts and batches, and
// `transparent`. It reads stats.sceneHeight, so Render must have set that already.
void Renderer::Impl::QueueScene(const RenderWorld& world, const Camera& cam, const Frustum& frustum) {
  opaque.clear();
  transparent.clear();
  pieces.Clear();
  const Vector3 eye = cam.transform().position();
  // Pixels of the picture per unit of size at unit distance.
  const float pixelsPerSlope =
      static_cast<float>(stats.sceneHeight) / (2.f * std::tan(cam.fieldOfView() * 0.5f * kDeg2Rad));
  for (MeshRenderer* r : world.renderers()) {
    if (!cam.ShowsLayer(r->gameObject().layer()) || !r->mesh()) continue;
    const Matrix4 model = r->transform().localToWorldMatrix();
    const Bounds box = TransformBounds(r->mesh()->bounds(), model);
    if (!frustum.Intersects(box)) continue;
    const float distance = Vector3::Distance(box.center(), eye);
    // A picture 720 pixels high with a 60 degree field of view has about 624 pixels per unit at
    // distance 1, so a box 2 units across and 20 away spans about 62. The floor on the distance
    // avoids dividing by zero when the camera sits at the box's centre.
    const Mesh& mesh = PickMesh(*r, box.size().Magnitude() * pixelsPerSlope / std::max(distance, 1e-3f));
    // Meshes made of shapes need their own GPU copy too, as their blended parts are drawn from it.
    const GpuMesh* gpu = cache.Mesh(&mesh == r->mesh().get() ? r->mesh() : r->coarseMesh());
    if (!gpu) continue;
    ++stats.meshRenderers;
    const bool mirrored = Determinant3(model) < 0;
    for (size_t part = 0; part < gpu->parts.size(); ++part) {
      if (gpu->parts[part].indexCount == 0) continue;
      const bool blended = r->material(static_cast<int>(part)).transparent;
      // Opaque parts of a mesh made of shapes go with the same shapes of every other mesh.
      if (!blended && mesh.composed()) continue;
      DrawPart d{r, gpu, model, static_cast<int>(part), distance, mirrored};
      (blended ? transparent : opaque).push_back(d);
    }
    if (!mesh.composed()) continue;
    for (const Mesh::Piece& piece : mesh.pieces()) {
      const Material& m = r->material(piece.part);
      if (m.transparent) continue;
      const Matrix4 placed = model * piece.transform;
      // The pieces of a mesh share the distance to the middle of its whole box; they are not
      // measured one by one.
      PieceInstance& pi = pieces.Add({piece.shape, Determinant3(placed) < 0}, distance);
      ColumnsOf(placed, pi.model);
      NormalMatrix(placed, pi.normal);
      FillMaterial(m, pi);
    }
  }
  // Opaque draws go nearest first, so the depth test spares the pixels they hide from shading
  // (the rasteriser tests depth before it shades); a batch of shapes goes by its nearest piece.
  pieces.Order();
  opaqueOrder.clear();
  for (size_t i = 0; i < opaque.size(); ++i) opaqueOrder.emplace_back(opaque[i].distance, static_cast<int>(i));
  // Counting down from -1 keeps batch 0 apart from part 0: batches 0, 1 and 2 are stored as -1, -2
  // and -3, and DrawOpaque gets 2 back from -1 - (-3).
  for (size_t i = 0; i < pieces.batches.size(); ++i)
    opaqueOrder.emplace_back(pieces.batches[i].nearest, -1 - static_cast<int>(i));
  // Parts of one renderer have equal distances. A stable sort keeps them side by side, so
  // DrawParts sets their transform once.
  std::stable_sort(opaqueOrder.begin(), opaqueOrder.end(),
                   [](const std::pair<float, int>& a, const std::pair<float, int>& b) { return a.first < b.first; });
  // Blended parts go furthest first, so nearer ones cover them.
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const DrawPart& a, const DrawPart& b) { return a.distance > b.distance; });
}

// The mesh program must be in use, since glUniform writes to the current program. The values stay
// with the program, so the blended pass later in the frame needs no second call.
void Renderer::Impl::SetSceneUniforms(const RenderWorld& world, const Camera& cam, const Matrix4& viewProj,
                                      const Matrix4& shadowMatrix, float texel, bool shadows, Vector3 lightDir,
                                      const Light* light) {
  // Without a light the scene gets white at 0.9 from the default direction, and a shadow strength
  // of 0.
  const Color lc = light ? light->color() : Color::White();
  const float li = light ? light->intensity() : 0.9f;
  const RenderSettings& rs = world.settings();
  const float shadowReach = ShadowReach(rs, cam);
  SetMatrix(mu.viewProj, viewProj);
  SetMatrix(mu.shadowMatrix, shadowMatrix);
  // One and a half texels in world units: a texel of 0.1 gives 0.15. Tying it to the texel lets it
  // grow as the map gets coarser.
  glUniform1f(mu.shadowNormalOffset, texel * 1.5f);
  glUniform3f(mu.lightDir, lightDir.x, lightDir.y, lightDir.z);
  glUniform3f(mu.lightColor, lc.r * li, lc.g * li, lc.b * li);
  SetColor3(mu.ambientSky, rs.ambientSky);
  SetColor3(mu.ambientGround, rs.ambientGround);
  const Vector3 eye = cam.transform().position();
  glUniform3f(mu.cameraPos, eye.x, eye.y, eye.z);
  // Texture unit 1, where Render binds the map. The two must change together.
  glUniform1i(mu.shadowMap, 1);
  glUniform1f(mu.shadowOn, shadows ? 1.f : 0.f);
  glUniform1f(mu.shadowStrength, light ? light->shadowStrength() : 0.f);
  const float texelUv = shadowSize > 0 ? 1.f / static_cast<float>(shadowSize) : 0.f;
  glUniform2f(mu.shadowTexel, texelUv, texelUv);
  // Shadows fade over the last fifth of their reach: with 60 units, from 48 to 60. They are gone
  // before the map ends, so its edge does not show.
  glUniform2f(mu.shadowFade, shadowReach * 0.8f, shadowReach);
  glUniform3f(mu.fog, cam.EffectiveFogStart(), cam.EffectiveFogEnd(), cam.fog() ? 1.f : 0.f);
  SetColor3(mu.fogColor, cam.fogColor());
}

// Draws the parts in the order given, setting the transform when the renderer changes and the
// vertex array when the mesh does. The caller chooses the program, blending and depth state.
// Clockwise is the front again on return.
void Renderer::Impl::DrawParts(const std::vector<DrawPart>& parts) {
  // Both begin at null on each call, so the first part sets its transform and vertex array again
  // whatever a batch drawn in between left behind.
  const GpuMesh* bound = nullptr;
  const MeshRenderer* current = nullptr;
  for (const DrawPart& d : parts) {
    if (d.renderer != current) {
      current = d.renderer;
      SetModelAttributes(d.model);
      float nm[9];
      NormalMatrix(d.model, nm);
      for (GLuint c = 0; c < 3; ++c) glVertexAttrib3fv(kNormalAttrib + c, nm + 3 * c);
      // A mirroring transform turns the corners' order round on screen.
      glFrontFace(d.mirrored ? GL_CCW : GL_CW);
    }
    if (d.gpu != bound) {
      bound = d.gpu;
      glBindVertexArray(d.gpu->vao);
    }
    PieceInstance m{};
    FillMaterial(d.renderer->material(d.part), m);
    glVertexAttrib4fv(kTintAttrib, m.tint);
    glVertexAttrib4fv(kEmissionAttrib, m.emission);
    glVertexAttrib2fv(kSurfaceAttrib, m.surface);
    const auto& pr = d.gpu->parts[static_cast<size_t>(d.part)];
    Draw(GL_TRIANGLES, static_cast<GLsizei>(pr.indexCount), GL_UNSIGNED_INT,
         reinterpret_cast<const void*>(static_cast<uintptr_t>(pr.firstIndex) * sizeof(uint32_t)),
         static_cast<int>(pr.indexCount / 3));
  }
  glFrontFace(GL_CW);
}

// Looked up as unmirrored whatever the batch is: both kinds share one unit mesh, and DrawBatch
// turns the front face round instead. The cache may give null, which DrawBatch skips.
const GpuMesh* Renderer::Impl::ShapeMesh(const Mesh::Shape& shape) {
  auto& mesh = shapes[ShapeKey{shape, false}];
  if (!mesh) mesh = Mesh::Share(Mesh::FromShape(shape));
  return cache.Mesh(mesh);
}

// Draws one batch with a single instanced call. `vbo` must already hold the `ordered` list the
// batch belongs to, for `first` counts instances in it.
template <class Instance>
void Renderer::Impl::DrawBatch(const typename PieceBatches<Instance>::Batch& b, GLuint vbo, bool shadow) {
  const GpuMesh* gpu = ShapeMesh(b.key.shape);
  if (!gpu || b.count == 0 || gpu->parts.empty()) return;
  glBindVertexArray(gpu->vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  // The draw call takes no first instance, so the attribute pointers start at the batch's own
  // data: with `first` 2, pieces of 140 bytes begin at byte 280.
  const uintptr_t base = static_cast<uintptr_t>(b.first) * sizeof(Instance);
  auto attrib = [&](GLuint location, GLint size, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(base + offset));
    // Divisor 1 moves the attribute on once per instance, not once per vertex.
    glVertexAttribDivisor(location, 1);
  };
  for (GLuint c = 0; c < 4; ++c) attrib(kModelAttrib + c, 4, c * 4 * sizeof(float));
  // Casters carry nothing but the model matrix. Both passes use the shape's one vertex array with
  // different buffers and strides, so the pointers have to be set again at each draw.
  if constexpr (std::is_same_v<Instance, PieceInstance>) {
    for (GLuint c = 0; c < 3; ++c)
      attrib(kNormalAttrib + c, 3, offsetof(PieceInstance, normal) + c * 3 * sizeof(float));
    attrib(kTintAttrib, 4, offsetof(PieceInstance, tint));
    attrib(kEmissionAttrib, 4, offsetof(PieceInstance, emission));
    attrib(kSurfaceAttrib, 2, offsetof(PieceInstance, surface));
  }
  // The shadow map keeps both sides of the open shapes (the plane); the scene culls backs always.
  if (shadow) {
    if (b.key.shape.kind == Mesh::Shape::Kind::Plane) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
  }
  glFrontFace(b.key.mirrored ? GL_CCW : GL_CW);
  const auto& pr = gpu->parts[0];
  const void* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(pr.firstIndex) * sizeof(uint32_t));
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(pr.indexCount), GL_UNSIGNED_INT, offset, b.count);
  ++stats.drawCalls;
  stats.triangles += static_cast<int>(pr.indexCount / 3) * b.count;
  glFrontFace(GL_CW);
}

void Renderer::Impl::DrawOpaque() {
  if (!pieces.ordered.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, pieceVbo);
    // One upload serves all the batches. Handing over new storage each frame lets the driver avoid
    // waiting for the GPU to finish with the old.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pieces.ordered.size() * sizeof(PieceInstance)),
                 pieces.ordered.data(), GL_STREAM_DRAW);
  }
  // Runs of plain parts between the batches are drawn as DrawParts draws them.
  std::vector<DrawPart>& run = runScratch;
  // Goes one step past the end so that a run still open there is drawn too. For parts A and B, a
  // batch and part C, it draws A and B together, then the batch, then C in the extra step.
  for (size_t i = 0; i <= opaqueOrder.size(); ++i) {
    const bool end = i == opaqueOrder.size();
    if (!end && opaqueOrder[i].second >= 0) {
      run.push_back(opaque[static_cast<size_t>(opaqueOrder[i].second)]);
      continue;
    }
    if (!run.empty()) DrawParts(run), run.clear();
    if (!end)
      DrawBatch<PieceInstance>(pieces.batches[static_cast<size_t>(-1 - opaqueOrder[i].second)], pieceVbo, false);
  }
}

// Set-up shared by the particles and the blob shadows. It uploads particleVertices, so they must
// be filled first, and it leaves the depth test to the caller. Depth writes are off and blending
// is on afterwards.
void Renderer::Impl::UseParticleProgram(const Camera& cam, const Matrix4& viewProj) {
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has factors of its own so that coverage adds up: 0.5 over an opaque pixel gives 0.5 +
  // 0.5 * 1 = 1. The colour's factors would give 0.25 + 0.5 = 0.75 and leave a hole in the
  // picture's alpha.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(particleProgram);
  SetMatrix(pu.viewProj, viewProj);
  const Vector3 eye = cam.transform().position();
  glUniform3f(pu.cameraPos, eye.x, eye.y, eye.z);
  glUniform3f(pu.fog, cam.EffectiveFogStart(), cam.EffectiveFogEnd(), cam.fog() ? 1.f : 0.f);
  SetColor3(pu.fogColor, cam.fogColor());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, cache.Texture(disc, true));
  glUniform1i(pu.texture, 0);
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices.size() * sizeof(ParticleVertex)),
               particleVertices.data(), GL_STREAM_DRAW);
}

void Renderer::Impl::DrawParticles(const Camera& cam, const Matrix4& viewProj) {
  particleVertices.clear();
  // The axes are normalised so that a scale on the camera's transform does not alter their length.
  ParticleView view{cam.transform().position(), cam.transform().right().Normalized(), cam.transform().up().Normalized(),
                    cam.cullingMask()};
  stats.particles = BuildParticleQuads(Engine::Get().FindObjectsOfType<ParticleSystem>(), view, particleVertices);
  if (particleVertices.empty()) return;
  glEnable(GL_DEPTH_TEST);
  UseParticleProgram(cam, viewProj);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices.size()));
  ++stats.drawCalls;
  stats.triangles += static_cast<int>(particleVertices.size() / 3);
}

// Used in place of the shadow map in Blobs mode. It runs after the opaque scene, whose ground the
// discs blend over and whose depth hides them where something stands in front.
void Renderer::Impl::DrawBlobShadows(const RenderWorld& world, const Camera& cam, const Matrix4& viewProj,
                                     const Frustum& frustum, float strength) {
  // The ground is what casts no shadow (the road and the verges); the characters are what is
  // animated, each with a disc under its root about as wide as its shoulders.
  ground.clear();
  for (MeshRenderer* r : world.renderers())
    if (!r->castShadows() && r->mesh() && cam.ShowsLayer(r->gameObject().layer()))
      ground.push_back(TransformBounds(r->mesh()->bounds(), r->transform().localToWorldMatrix()));
  blobSources.clear();
  constexpr float kBlobRadius = 0.5f;
  for (Animator* a : Engine::Get().FindObjectsOfType<Animator>()) {
    if (!a->enabled() || !cam.ShowsLayer(a->gameObject().layer())) continue;
    const Vector3 p = a->transform().position();
    const Vector3 scale = a->transform().lossyScale();
    // The wider of the two ground axes, by size alone, as a mirrored scale is negative: (-2, 1, 1)
    // gives a radius of 1.
    const float radius = kBlobRadius * std::max(std::fabs(scale.x), std::fabs(scale.z));
    // The disc lies below the root, so the box reaches down by the fade height and hardly up. A
    // character just above the picture can so keep a disc that shows.
    Bounds around{p - Vector3{radius, kBlobFadeHeight, radius}, p + Vector3{radius, 0.1f, radius}};
    if (frustum.Intersects(around)) blobSources.push_back({p, radius});
  }
  particleVertices.clear();
  stats.blobShadows = BuildBlobShadows(blobSources, ground, strength, particleVertices);
  if (particleVertices.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  UseParticleProgram(cam, viewProj);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices.size()));
  ++stats.drawCalls;
  stats.triangles += static_cast<int>(particleVertices.size() / 3);
  // Puts back the opaque pass's depth and blend state, which UseParticleProgram and the lines
  // above changed.
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Renderer::Impl::DrawUI(int w, int h) {
  Engine& engine = Engine::Get();
  CollectDrawList(drawList);
  // Find, not Get, so that drawing does not itself create a render world; the empty library serves
  // when there is none.
  RenderWorld* world = RenderWorld::Find();
  ui.Build(drawList, world ? world->sprites() : noSprites, engine.time().unscaledTime);
  stats.uiQuads = ui.shapeCount();
  if (ui.batches().empty()) return;
  // The UI is laid out for the engine's screen size; a framebuffer of another size (a high
  // density display) shows it scaled.
  const float uiW = engine.screenWidth() > 0 ? static_cast<float>(engine.screenWidth()) : static_cast<float>(w);
  const float uiH = engine.screenHeight() > 0 ? static_cast<float>(engine.screenHeight()) : static_cast<float>(h);
  const float sx = static_cast<float>(w) / uiW, sy = static_cast<float>(h) / uiH;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  glUseProgram(uiProgram);
  glUniform2f(uu.screen, uiW, uiH);
  glUniform1i(uu.texture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices().size() * sizeof(UIVertex)), ui.vertices().data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.indices().size() * sizeof(uint32_t)),
               ui.indices().data(), GL_STREAM_DRAW);
  for (const UIBatch& b : ui.batches()) {
    if (b.indexCount == 0) continue;
    // The low edges round down and the high ones up, so a pixel partly inside the clip is kept: at
    // a scale of 1.5, 5 to 11 becomes 7.5 to 16.5 and then 7 to 17.
    const int x0 = static_cast<int>(std::floor(b.clip.xMin() * sx)),
              y0 = static_cast<int>(std::floor(b.clip.yMin() * sy));
    const int x1 = static_cast<int>(std::ceil(b.clip.xMax() * sx)),
              y1 = static_cast<int>(std::ceil(b.clip.yMax() * sy));
    // An empty clip shows nothing, and glScissor rejects negative sizes.
    if (x1 <= x0 || y1 <= y0) continue;
    glScissor(x0, y0, x1 - x0, y1 - y0);
    const bool atlas = b.texture == ui.fonts().atlas();
    glBindTexture(GL_TEXTURE_2D, cache.Texture(b.texture ? b.texture : white, b.minified && !atlas, atlas));
    Draw(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
         reinterpret_cast<const void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)),
         static_cast<int>(b.indexCount / 3));
  }
  // The scissor also cuts glClear, so it must not stay on for what is drawn next.
  glDisable(GL_SCISSOR_TEST);
}

// Draws into whichever framebuffer is bound on entry, w by h pixels. Without a camera the picture
// is cleared to black, and with an engine the UI is still drawn over it.
void Renderer::Impl::Render(int w, int h) {
  const auto start = std::chrono::steady_clock::now();
  lap = start;
  stats.drawCalls = stats.triangles = stats.meshRenderers = stats.particles = stats.uiQuads = stats.blobShadows = 0;
  stats.worldDraws = stats.worldTriangles = 0;
  stats.shadowMode = shadowMode;
  stats.skyMs = stats.shadowMs = stats.sceneMs = stats.particleMs = stats.uiMs = stats.upscaleMs = 0;
  // Remembered because the shadow pass and a scaled scene bind framebuffers of their own, and the
  // target need not be number 0.
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  glViewport(0, 0, w, h);
  glDisable(GL_SCISSOR_TEST);
  // Clears obey the write masks, and the last frame or other GL code may have left them off.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  Engine* engine = Engine::TryGet();
  RenderWorld* world = engine ? RenderWorld::Find() : nullptr;
  Camera* cam = world ? world->mainCamera() : nullptr;
  // The world's own size: the screen's, or a fraction of it stretched over the screen afterwards.
  int sw = w, sh = h;
  if (renderScale < 1.f && cam && w > 0 && h > 0) {
    // 1280 by 720 at 0.75 becomes 960 by 540. The floor of 1 keeps a tiny window from rounding to
    // nothing.
    sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * renderScale)));
    sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * renderScale)));
    // If the smaller target cannot be made, the scene falls back to full size. A scale so near 1
    // that it rounds to the same size needs no target.
    if ((sw != w || sh != h) && !sceneTarget.Ensure(sw, sh, dialect)) sw = w, sh = h;
  }
  const bool offscreen = sw != w || sh != h;
  auto bindScene = [&] {
    if (offscreen) sceneTarget.Bind();
    else glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, sw, sh);
  };
  // The scale in use, not the one asked for: after a fallback it is 1, and ShadowReach goes by it.
  stats.renderScale = offscreen ? renderScale : 1.f;
  stats.sceneWidth = sw;
  stats.sceneHeight = sh;
  if (!cam || w <= 0 || h <= 0) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // The window's proportions, not the rounded target's, so a scaled scene frames the same.
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    const Matrix4 viewProj = cam->viewProjectionMatrix(aspect);
    // SkyShows depends on this choice: it may skip the sky with fog on because the screen already
    // has the fog's colour.
    const Color bg = cam->clearFlags() == CameraClear::SolidColor ? cam->backgroundColor()
                     : cam->fog()                                 ? cam->fogColor()
                                                                  : cam->skyHorizonColor();
    bindScene();
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Light* light = world->mainLight();
    const Vector3 lightDir = light ? light->direction() : kDefaultLightDirection;
    // The default sun casts no shadows; it takes a real light with shadows on and some strength.
    const bool castShadows = light && light->shadows() && light->shadowStrength() > 0;
    const bool blobs = castShadows && shadowMode == ShadowMode::Blobs;
    const bool shadows = castShadows && !blobs && EnsureShadowMap(world->settings().shadowMapSize);
    Matrix4 shadowMatrix;
    float texel = 0;
    if (shadows) shadowMatrix = DrawShadowMap(*world, *cam, aspect, lightDir, texel);
    stats.shadowMs = Lap();
    // The shadow pass leaves its own framebuffer and viewport bound.
    bindScene();
    const Frustum frustum = Frustum::FromMatrix(viewProj);
    QueueScene(*world, *cam, frustum);
    glUseProgram(meshProgram);
    SetSceneUniforms(*world, *cam, viewProj, shadowMatrix, texel, shadows, lightDir, light);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowTexture : 0);
    // Back to unit 0, so that textures bound by later passes do not push the shadow map off unit
    // 1.
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    DrawOpaque();
    if (blobs) DrawBlobShadows(*world, *cam, viewProj, frustum, light->shadowStrength());
    stats.sceneMs = Lap();
    const int drawsBeforeSky = stats.drawCalls, trianglesBeforeSky = stats.triangles;
    if (cam->clearFlags() == CameraClear::SkyGradient && SkyShows(*cam, viewProj)) DrawSky(*cam, viewProj);
    const int skyDraws = stats.drawCalls - drawsBeforeSky, skyTriangles = stats.triangles - trianglesBeforeSky;
    stats.skyMs = Lap();
    // Blended parts test depth but do not write it: opaque things still hide them, yet they do not
    // hide one another. The program is chosen again because the blobs or the sky may have changed
    // it.
    if (!transparent.empty()) {
      glUseProgram(meshProgram);
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LESS);
      glEnable(GL_CULL_FACE);
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      DrawParts(transparent);
    }
    // The next frame draws into this texture, which must not be bound for sampling at the same
    // time.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    stats.sceneMs += Lap();
    stats.worldDraws = stats.drawCalls - skyDraws;
    stats.worldTriangles = stats.triangles - skyTriangles;
    DrawParticles(*cam, viewProj);
    stats.particleMs = Lap();
    if (offscreen) {
      // The world is stretched before the UI is drawn, so the UI keeps the screen's full
      // sharpness. DrawUI binds no framebuffer and counts on the target being bound here.
      sceneTarget.DrawTo(static_cast<GLuint>(target), w, h);
      stats.upscaleMs = Lap();
    }
  }
  if (engine) DrawUI(w, h);
  stats.uiMs = Lap();

  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  // Sweeps every 120 frames, and after the drawing, as the queued parts hold pointers to the
  // cache's meshes.
  if (++stats.frames % 120 == 0) cache.Sweep();
  if (finishEachFrame) glFinish();
  stats.drawMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  recent.push_back(stats.drawMs);
  if (recent.size() > 60) recent.pop_front();
  double sum = 0;
  for (double v : recent) sum += v;
  stats.averageDrawMs = sum / static_cast<double>(recent.size());
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
// Defaulted here rather than in the header because unique_ptr needs the complete Impl to delete
// it.
Renderer::~Renderer() = default;

bool Renderer::Init(ShaderDialect dialect) {
  // A second call keeps the first dialect; changing it takes a Shutdown in between.
  if (impl_->ready) return true;
  return impl_->Init(dialect);
}
bool Renderer::initialized() const { return impl_->ready; }
void Renderer::Shutdown() {
  if (impl_->ready) impl_->Shutdown();
}

void Renderer::Render(int screenWidth, int screenHeight) {
  if (!impl_->ready) return;
  impl_->Render(screenWidth, screenHeight);
}

const RenderStats& Renderer::stats() const { return impl_->stats; }
void Renderer::SetFinishEachFrame(bool on) { impl_->finishEachFrame = on; }
// Takes effect at the next Render, which decides on the target's size anew each frame.
void Renderer::SetRenderScale(float scale) { impl_->renderScale = std::clamp(scale, kMinRenderScale, 1.f); }
float Renderer::renderScale() const { return impl_->renderScale; }
void Renderer::SetShadowMode(ShadowMode mode) { impl_->shadowMode = mode; }
ShadowMode Renderer::shadowMode() const { return impl_->shadowMode; }
FontLibrary& Renderer::fonts() { return impl_->ui.fonts(); }

// Returns four bytes a pixel, the bottom row first as GL gives them, from the framebuffer bound
// for reading. The result is empty before Init or for a size of zero or less.
std::vector<uint8_t> Renderer::ReadPixels(int x, int y, int width, int height) const {
  if (!impl_->ready || width <= 0 || height <= 0) return {};
  std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  return out;
}

// Reads what is bound now, so call it after Render and before the buffers are swapped. The rows go
// to WritePng bottom first, as read.
bool Renderer::SaveScreenshot(const std::string& path, int screenWidth, int screenHeight) const {
  std::vector<uint8_t> pixels = ReadPixels(0, 0, screenWidth, screenHeight);
  if (pixels.empty()) {
    Log::Error("[render] no picture to save to " + path);
    return false;
  }
  // What shows on the screen is opaque, whatever alpha the framebuffer kept.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return WritePng(path, screenWidth, screenHeight, pixels);
}

}  // namespace eng
