#pragma once
// Linked shader programs kept on disk as the driver's own binaries, so that later runs skip the
// GLSL compiler: its first compile builds the driver's library of built-in functions, some 6 MB
// (Mesa) that stay for the context's life, and takes time. A program is known by its sources and
// the driver's name and version; a binary the driver no longer takes (it was updated) is compiled
// again and replaced. Off until a folder is set.
#include <cstdint>
#include <filesystem>
#include <string>

namespace eng {

class ProgramCache {
 public:
  // The folder for the binaries (made when first written); empty turns the cache off.
  static void SetFolder(std::filesystem::path folder);
  static const std::filesystem::path& folder();

  // The cached program for these sources, linked; 0 when there is none or the driver refuses it.
  // Needs a current context.
  static uint32_t Load(const std::string& name, const std::string& vertex, const std::string& fragment);
  // Keeps a linked program for the next run; false (logged) when it could not be written.
  static bool Store(uint32_t program, const std::string& name, const std::string& vertex, const std::string& fragment);
};

}  // namespace eng
