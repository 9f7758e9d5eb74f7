/*
 * Keeps linked GL programs on disk, so that a later run can load them instead of compiling. Load
 * and Store build the same key from the driver's strings and the sources; its hash picks the file,
 * and the whole key inside confirms it. Both need a current GL context, and a folder set
 * beforehand. A failure is never fatal: Load returns 0 and Store false, leaving the caller to go
 * on with the sources.
 */
#include "eng/render/ProgramCache.h"

#include "render/GlApi.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "eng/core/Log.h"

namespace eng {
namespace {

constexpr char kMagic[4] = {'B', 'W', 'P', 'B'};

// Created on first use, so it is ready whatever the order of static initialization. While it is
// empty the cache is off.
std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

std::string GlString(GLenum what) {
  const auto* s = reinterpret_cast<const char*>(glGetString(what));
  // glGetString can return null, which must not reach std::string.
  return s ? s : "";
}

// Everything a binary depends on: the driver and the sources. Kept whole in the file, so that a
// name that two keys share never hands out the wrong program.
std::string Key(const std::string& name, const std::string& vertex, const std::string& fragment) {
  return GlString(GL_VENDOR) + '\n' + GlString(GL_RENDERER) + '\n' + GlString(GL_VERSION) + '\n' + name + '\n' +
         vertex + '\n' + fragment;
}

// FNV-1a, for the file's name.
uint64_t Hash(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::filesystem::path FileFor(const std::string& name, const std::string& key) {
  // 16 hex digits and the closing zero.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Hash(key)));
  return Folder() / (name + "-" + hex + ".bin");
}

// The folder is checked first, so a cache that is off makes no GL call. A driver may also offer no
// binary formats at all.
[[maybe_unused]] bool Usable() {
  if (Folder().empty()) return false;
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  return formats > 0;
}

// Bytes go out in the machine's own order and Get32 reads them back the same way, so the files are
// not portable between byte orders.
void Put32(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

bool Get32(const std::string& in, size_t& at, uint32_t& v) {
  // On a short input neither the position nor the value changes.
  if (in.size() < at + 4) return false;
  std::memcpy(&v, in.data() + at, 4);
  at += 4;
  return true;
}

}  // namespace

void ProgramCache::SetFolder(std::filesystem::path folder) { Folder() = std::move(folder); }

const std::filesystem::path& ProgramCache::folder() { return Folder(); }

uint32_t ProgramCache::Load(const std::string& name, const std::string& vertex, const std::string& fragment) {
#if !ENG_GL_PROGRAM_BINARY
  (void)name, (void)vertex, (void)fragment;
  return 0;  // a browser's WebGL keeps no program binaries
#else
  if (!Usable()) return 0;
  const std::string key = Key(name, vertex, fragment);
  std::ifstream in(FileFor(name, key), std::ios::binary);
  if (!in) return 0;
  const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Magic, the key's length and the key, the binary's format, then the binary.
  size_t at = sizeof kMagic;
  uint32_t keyLength = 0, format = 0;
  // The order matters: the magic and the length are read before the length is used, and the size
  // is checked before the key is compared. A file cut short fails at one of these steps and counts
  // as not cached.
  if (file.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0 || !Get32(file, at, keyLength) ||
      file.size() < at + keyLength || file.compare(at, keyLength, key) != 0)
    return 0;
  at += keyLength;
  // At least one byte must follow the format, or there is no binary to load.
  if (!Get32(file, at, format) || at >= file.size()) return 0;
  GLuint program = glCreateProgram();
  glProgramBinary(program, format, file.data() + at, static_cast<GLsizei>(file.size() - at));
  GLint ok = 0;
  // The driver may refuse a binary even when the key matches; that shows up as a failed link, and
  // the empty program is deleted.
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(program);
    return 0;
  }
  return program;
#endif
}

bool ProgramCache::Store(uint32_t program, const std::string& name, const std::string& vertex,
                         const std::string& fragment) {
#if !ENG_GL_PROGRAM_BINARY
  (void)program, (void)name, (void)vertex, (void)fragment;
  return false;
#else
  if (!Usable()) return false;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  // A length of 0 means the driver has no binary for this program.
  if (length <= 0) return false;
  std::vector<char> binary(static_cast<size_t>(length));
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(program, length, &written, &format, binary.data());
  if (written <= 0) return false;
  const std::string key = Key(name, vertex, fragment);
  std::string out(kMagic, sizeof kMagic);
  Put32(out, static_cast<uint32_t>(key.size()));
  out += key;
  Put32(out, static_cast<uint32_t>(format));
  // Uses the count the driver wrote, not the size of the buffer.
  out.append(binary.data(), static_cast<size_t>(written));
  std::error_code ec;
  // An error here is not checked by itself: without the folder, opening the file below fails and
  // is reported there.
  std::filesystem::create_directories(Folder(), ec);
  // Written beside and renamed, so that another run never reads half a file.
  const std::filesystem::path path = FileFor(name, key);
  // The process id keeps two runs that store the same program from writing to one temporary file.
  // It lies in the same folder as the target, so the rename stays on one file system.
  const std::filesystem::path part = path.string() + "." + std::to_string(::getpid()) + ".part";
  {
    std::ofstream file(part, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) {
      Log::Warning("[render] cannot keep the " + name + " shaders in " + Folder().string());
      std::filesystem::remove(part, ec);
      return false;
    }
  }
  // The stream's block has ended, so the file is closed before it takes its final name. A file
  // already there is replaced.
  std::filesystem::rename(part, path, ec);
  if (ec) {
    Log::Warning("[render] cannot keep the " + name + " shaders in " + Folder().string() + ": " + ec.message());
    std::filesystem::remove(part, ec);
    return false;
  }
  return true;
#endif
}

}  // namespace eng
