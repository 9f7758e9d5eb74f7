// Linked programs kept on disk come back linked for the same sources and driver only; a damaged
// or foreign file is compiled anew and replaced, and without a folder nothing is kept.
// needs: window
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "eng/core/Log.h"
#include "eng/platform/Window.h"
#include "eng/render/ProgramCache.h"
#include "render/RendererShaders.h"
#include "tests/support/TestEngine.h"

using namespace eng;
using namespace eng::render_detail;

namespace {

struct ProgramCacheTest : ::testing::Test {
  Window window;
  testing_support::TempDir dir;
  std::string vertex, fragment;

  void SetUp() override {
    Log::SetEcho(false);
    WindowConfig c;
    c.allowOffscreen = true;
    if (!window.Open(c)) GTEST_SKIP() << "no window here: " << window.error();
    ProgramCache::SetFolder(dir.Path() / "shaders");
    vertex = std::string(VersionLine(ShaderDialect::Glsl330)) + kUIShader.vertex;
    fragment = std::string(VersionLine(ShaderDialect::Glsl330)) + kUIShader.fragment;
  }
  void TearDown() override {
    ProgramCache::SetFolder({});
    window.Close();
    Log::SetEcho(true);
  }
  std::vector<std::filesystem::path> Files() const {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path() / "shaders", ec)) out.push_back(e.path());
    return out;
  }
  // BuildProgram and Load hand out linked programs only.
  static bool Linked(uint32_t program) { return program != 0; }
  // A driver without program binaries keeps nothing: then there is nothing to test.
  bool Kept() { return !Files().empty(); }
};

TEST_F(ProgramCacheTest, AProgramLinkedOnceComesBackForTheSameSourcesOnly) {
  EXPECT_EQ(ProgramCache::Load(kUIShader.name, vertex, fragment), 0u) << "nothing kept yet";
  ASSERT_TRUE(Linked(BuildProgram(kUIShader, ShaderDialect::Glsl330)));
  if (!Kept()) GTEST_SKIP() << "this driver hands out no program binaries";
  ASSERT_EQ(Files().size(), 1u) << "the linked program was kept";

  ASSERT_TRUE(Linked(ProgramCache::Load(kUIShader.name, vertex, fragment)));
  EXPECT_EQ(ProgramCache::Load(kUIShader.name, vertex, fragment + "\n// changed\n"), 0u)
      << "other sources are another program";
  EXPECT_EQ(ProgramCache::Load("mesh", vertex, fragment), 0u) << "and so is another name";
  const auto written = std::filesystem::last_write_time(Files()[0]);
  EXPECT_TRUE(Linked(BuildProgram(kUIShader, ShaderDialect::Glsl330)));
  EXPECT_EQ(Files().size(), 1u);
  EXPECT_EQ(std::filesystem::last_write_time(Files()[0]), written) << "a cached program is taken, not written again";
}

TEST_F(ProgramCacheTest, ADamagedFileIsCompiledAnewAndReplaced) {
  ASSERT_TRUE(Linked(BuildProgram(kUIShader, ShaderDialect::Glsl330)));
  if (!Kept()) GTEST_SKIP() << "this driver hands out no program binaries";
  ASSERT_EQ(Files().size(), 1u);
  const std::filesystem::path file = Files()[0];
  const std::uintmax_t size = std::filesystem::file_size(file);
  const struct {
    const char* what;
    std::uintmax_t keep;  // bytes of the good file kept, then garbage
  } damage[] = {{"empty", 0}, {"cut inside the key", 40}, {"cut inside the binary", size - 100}, {"garbage", size}};
  for (const auto& d : damage) {
    std::filesystem::resize_file(file, d.keep);
    if (d.keep == size) std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(size, 'x');
    EXPECT_EQ(ProgramCache::Load(kUIShader.name, vertex, fragment), 0u) << d.what;
    EXPECT_TRUE(Linked(BuildProgram(kUIShader, ShaderDialect::Glsl330))) << d.what;
    EXPECT_TRUE(Linked(ProgramCache::Load(kUIShader.name, vertex, fragment)))
        << d.what << ": the file was written again";
    EXPECT_EQ(std::filesystem::file_size(file), size) << d.what;
  }
}

TEST_F(ProgramCacheTest, WithoutAFolderNothingIsKept) {
  ProgramCache::SetFolder({});
  const uint32_t built = BuildProgram(kUIShader, ShaderDialect::Glsl330);
  EXPECT_TRUE(Linked(built));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "shaders"));
  EXPECT_EQ(ProgramCache::Load(kUIShader.name, vertex, fragment), 0u);
  EXPECT_FALSE(ProgramCache::Store(built, kUIShader.name, vertex, fragment));
}

}  // namespace

// The window's start compiles the programs in a context of its own and drops it: the programs must
// come back in the window's context, which is current again afterwards.
TEST_F(ProgramCacheTest, ProgramsKeptFromAScratchContextLoadInTheWindowsOwn) {
  uint32_t inScratch = 0;
  ASSERT_TRUE(window.WithScratchContext([&] { inScratch = BuildProgram(kUIShader, ShaderDialect::Glsl330); }));
  ASSERT_TRUE(Linked(inScratch)) << "GL works inside the scratch context";
  if (!Kept()) GTEST_SKIP() << "this driver hands out no program binaries";
  const uint32_t loaded = ProgramCache::Load(kUIShader.name, vertex, fragment);
  ASSERT_TRUE(Linked(loaded)) << "the program kept by the dropped context loads in the window's";
  window.SwapBuffers();  // the window's own context draws on
}
