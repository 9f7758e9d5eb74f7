/*
 * Makes GPU copies of meshes and textures on demand and hands out their GL names. Both lookups are
 * keyed by the source's address, with a weak pointer beside each copy to tell a living source from
 * a new object at a reused address. A differing revision triggers another upload into the same GL
 * objects; an unchanged one costs only the lookup. Textures are also analysed so that white or
 * gray pictures take fewer channels. Every call that may upload or free needs the GL context
 * current.
 */
#include "render/GpuCache.h"

#include "render/GlApi.h"

#include "eng/core/Log.h"

namespace eng::render_detail {

namespace {
// One interleaved vertex: position at byte 0, normal at 12, color at 24, with a stride of 28. The
// attribute pointers in Upload follow this layout, so a new field needs a change there too.
struct PackedVertex {
  float position[3];
  float normal[3];
  uint8_t color[4];
};
static_assert(sizeof(PackedVertex) == 28, "the vertex layout the attributes describe");

// Clamping first keeps out-of-range colors from wrapping around in the cast: 1.2 gives 255, and
// 0.5 is 127.5, rounded to 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(mathf::Clamp01(v) * 255.f)); }
}  // namespace

// Resetting to an empty GpuMesh zeroes the names, so a second Free does nothing and a later Upload
// generates new ones.
void GpuCache::Free(GpuMesh& gpu) {
  if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
  if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
  if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
  gpu = GpuMesh{};
}

// Refills the mesh's buffers, creating them the first time. The mesh must have a normal for each
// position; its colors may be empty, which draws white, but otherwise must also be one per vertex.
void GpuCache::Upload(const eng::Mesh& mesh, GpuMesh& gpu) {
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
  }
  std::vector<PackedVertex> vertices(static_cast<size_t>(mesh.vertexCount()));
  const auto& p = mesh.positions();
  const auto& n = mesh.normals();
  const auto& c = mesh.colors();
  for (size_t i = 0; i < vertices.size(); ++i) {
    PackedVertex& v = vertices[i];
    v.position[0] = p[i].x, v.position[1] = p[i].y, v.position[2] = p[i].z;
    v.normal[0] = n[i].x, v.normal[1] = n[i].y, v.normal[2] = n[i].z;
    const Color col = c.empty() ? Color::White() : c[i];
    v.color[0] = Byte(col.r), v.color[1] = Byte(col.g), v.color[2] = Byte(col.b), v.color[3] = Byte(col.a);
  }
  std::vector<uint32_t> indices;
  gpu.parts.clear();
  for (int part = 0; part < mesh.partCount(); ++part) {
    const auto& list = mesh.indices(part);
    // The part's start is taken before its indices are appended: parts of 6 and 3 indices become
    // {0, 6} and {6, 3}. Index values are not shifted, since all parts share one vertex buffer.
    gpu.parts.push_back({static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(list.size())});
    indices.insert(indices.end(), list.begin(), list.end());
  }
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(PackedVertex)), vertices.data(),
               GL_STATIC_DRAW);
  // The vertex array object records this binding, so it has to be bound before the index buffer
  // is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex),
                        reinterpret_cast<const void*>(offsetof(PackedVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex),
                        reinterpret_cast<const void*>(offsetof(PackedVertex, normal)));
  glEnableVertexAttribArray(2);
  // GL_TRUE normalizes the bytes, so the shader reads 255 as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(PackedVertex),
                        reinterpret_cast<const void*>(offsetof(PackedVertex, color)));
  glBindVertexArray(0);
  gpu.revision = mesh.revision();
}

// The returned pointer stays good while other meshes are added, because an unordered_map does not
// move its elements, but not past the removal of this entry by Sweep, Clear or a replacement.
const GpuMesh* GpuCache::Mesh(const std::shared_ptr<const eng::Mesh>& mesh) {
  if (!mesh || mesh->triangleCount() == 0) return nullptr;
  auto it = meshes_.find(mesh.get());
  // An entry whose source died belongs to an older mesh at the same address.
  if (it != meshes_.end() && it->second.source.lock() != mesh) {
    Free(it->second.gpu);
    meshes_.erase(it);
    it = meshes_.end();
  }
  if (it == meshes_.end()) {
    it = meshes_.emplace(mesh.get(), MeshEntry{mesh, {}}).first;
    Upload(*mesh, it->second.gpu);
  } else if (it->second.gpu.revision != mesh->revision()) {
    Upload(*mesh, it->second.gpu);
  }
  return &it->second.gpu;
}

GpuCache::TextureLayout GpuCache::LayoutOf(const Texture2D& texture, bool coverage) {
  if (coverage || texture.alphaOnly()) return TextureLayout::Alpha;
  const std::vector<uint8_t>& px = texture.pixels();
  bool white = true, gray = true;
  // The scan stops at the first pixel that is not gray. The white flag may then be out of date,
  // which is why the result tests gray first. A single opaque pixel of 200, 200, 200 among white
  // ones makes the picture GrayAlpha.
  for (size_t i = 0; i + 3 < px.size() && gray; i += 4) {
    gray = px[i] == px[i + 1] && px[i] == px[i + 2];
    white = white && px[i] == 255;
  }
  return !gray ? TextureLayout::Rgba : white ? TextureLayout::Alpha : TextureLayout::GrayAlpha;
}

// Returns 0 for a missing or empty picture. A copy that is already current is returned without
// being bound, so callers must bind the name themselves.
uint32_t GpuCache::Texture(const std::shared_ptr<const Texture2D>& texture, bool mipmaps, bool coverage) {
  if (!texture || texture->empty()) return 0;
  auto it = textures_.find(texture.get());
  // A changed coverage flag also discards the copy, since the flag can force another layout.
  if (it != textures_.end() && (it->second.source.lock() != texture || it->second.coverage != coverage)) {
    glDeleteTextures(1, &it->second.name);
    textures_.erase(it);
    it = textures_.end();
  }
  bool upload = false;
  if (it == textures_.end()) {
    TextureEntry e;
    e.source = texture;
    e.coverage = coverage;
    glGenTextures(1, &e.name);
    it = textures_.emplace(texture.get(), e).first;
    upload = true;
  }
  TextureEntry& e = it->second;
  if ((upload || e.revision != texture->revision()) && texture->pixelsDropped()) {
    // Programmer error: a picture that dropped its pixels was asked for by a second renderer.
    if (upload) Log::Warning("[render] the picture \"" + texture->name() + "\" has no pixels left to upload");
    // Recording the revision keeps this from repeating on each call. An earlier upload stays in
    // use; a new entry keeps width 0, which bars it from the mipmap branch below.
    e.revision = texture->revision();
  } else if (upload || e.revision != texture->revision()) {
    glBindTexture(GL_TEXTURE_2D, e.name);
    // Rows are tightly packed. With GL's default alignment of 4, a one-channel row 5 pixels wide
    // would be read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const TextureLayout layout = LayoutOf(*texture, coverage);
    // Storage is reallocated only when size or layout changes; otherwise the pixels are replaced
    // in place.
    const bool newStorage =
        upload || e.width != texture->width() || e.height != texture->height() || e.layout != layout;
    const auto& rgba = texture->pixels();
    const void* pixels = rgba.data();
    // The GPU keeps only the channels that differ: alpha alone (white pictures: the font atlas,
    // plain shapes), or one gray and alpha (shaded white shapes). Swizzles sample them as the
    // RGBA they came from. The packed copy goes once uploaded.
    std::vector<uint8_t> packed;
#if ENG_GL_SWIZZLE
    // An alpha-only picture already holds one byte per pixel and goes up unpacked.
    if (layout != TextureLayout::Rgba && !texture->alphaOnly()) {
      const size_t n = rgba.size() / 4, channels = layout == TextureLayout::Alpha ? 1 : 2;
      packed.resize(n * channels);
      for (size_t i = 0; i < n; ++i) {
        if (channels == 2) packed[2 * i] = rgba[4 * i];
        // Alpha takes the last channel of each packed pixel: in GrayAlpha, pixel 3 takes gray from
        // byte 12 and alpha from byte 15 into bytes 6 and 7.
        packed[channels * i + channels - 1] = rgba[4 * i + 3];
      }
      pixels = packed.data();
    }
    const GLenum format = layout == TextureLayout::Rgba ? GL_RGBA : layout == TextureLayout::Alpha ? GL_RED : GL_RG;
    const GLint internal = layout == TextureLayout::Rgba ? GL_RGBA8 : layout == TextureLayout::Alpha ? GL_R8 : GL_RG8;
#else
    // Without swizzles (WebGL 2) every picture goes up as RGBA; a picture that keeps only its
    // alpha is widened to white with that alpha.
    if (texture->alphaOnly()) {
      const size_t n = static_cast<size_t>(texture->width()) * static_cast<size_t>(texture->height());
      packed.assign(n * 4, 255);
      for (size_t i = 0; i < n && i < rgba.size(); ++i) packed[4 * i + 3] = rgba[i];
      pixels = packed.data();
    }
    const GLenum format = GL_RGBA;
    const GLint internal = GL_RGBA8;
#endif
    // Rows are bottom first, as GL counts them.
    if (!newStorage)
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->width(), texture->height(), format, GL_UNSIGNED_BYTE, pixels);
    else
      glTexImage2D(GL_TEXTURE_2D, 0, internal, texture->width(), texture->height(), 0, format, GL_UNSIGNED_BYTE,
                   pixels);
    if (ENG_GL_SWIZZLE && newStorage) {
      // The rows follow the order of the TextureLayout enum, which indexes them. Swizzles are
      // state of the texture itself, so they only need setting again when the layout may have
      // changed.
      const GLint swizzle[3][4] = {
          {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, {GL_ONE, GL_ONE, GL_ONE, GL_RED}, {GL_RED, GL_RED, GL_RED, GL_GREEN}};
      const GLint* sw = swizzle[static_cast<int>(layout)];
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, sw[0]);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, sw[1]);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, sw[2]);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, sw[3]);
    }
    // New pixels make new smaller levels for a picture that has them.
    e.mipmapped = e.mipmapped || mipmaps;
    if (e.mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    // GL's default minifying filter expects smaller levels, and a texture without them would be
    // incomplete, so plain GL_LINEAR is set here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, e.mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    e.revision = texture->revision();
    e.width = texture->width();
    e.height = texture->height();
    e.layout = layout;
    texture->Uploaded();
  } else if (mipmaps && !e.mipmapped && e.width > 0) {
    // Drawn smaller than it is for the first time: the levels come from the copy on the GPU.
    glBindTexture(GL_TEXTURE_2D, e.name);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    e.mipmapped = true;
  }
  return e.name;
}

bool GpuCache::mipmapped(const Texture2D& texture) const {
  auto it = textures_.find(&texture);
  return it != textures_.end() && it->second.mipmapped;
}

// Until this runs, copies of freed sources keep their GPU memory, unless a new object at the same
// address replaces them first. Erasing returns the next iterator, so the loops step forward only
// when nothing is removed.
void GpuCache::Sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      Free(it->second.gpu);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.name);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// The cache has no destructor that deletes GL objects, so this must run before the context goes
// away. Later requests simply upload again.
void GpuCache::Clear() {
  for (auto& [key, e] : meshes_) Free(e.gpu);
  meshes_.clear();
  for (auto& [key, e] : textures_) glDeleteTextures(1, &e.name);
  textures_.clear();
}

}  // namespace eng::render_detail
