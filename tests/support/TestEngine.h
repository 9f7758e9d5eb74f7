#pragma once
// Shared helpers for tests: a scratch directory that removes itself, the game's font files.
#include <filesystem>
#include <string>

namespace eng {
class FontLibrary;
}

// The first statement of a test that starts processes: a WebAssembly build under Node has none,
// and skips the test there (its test sources that need them throughout say "// needs: processes").
#if defined(__EMSCRIPTEN__)
#define BRACKWIN_NEEDS_PROCESSES() GTEST_SKIP() << "this platform starts no processes"
#else
#define BRACKWIN_NEEDS_PROCESSES() static_cast<void>(0)
#endif

namespace testing_support {

// The game's font files in the source tree (content/fonts), and the default family of `fonts`
// made of them as the game makes it.
std::filesystem::path GameFontDir();
void UseGameFonts(eng::FontLibrary& fonts);

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
