/*
 * Locates the game's fonts for tests and ties a scratch directory's life to a TempDir object.
 */
#include "tests/support/TestEngine.h"

#include <unistd.h>
#include <atomic>
#include <random>

#include "eng/render/Font.h"

namespace testing_support {

std::filesystem::path GameFontDir() { return BRACKWIN_TEST_FONT_DIR; }

void UseGameFonts(eng::FontLibrary& fonts) {
  fonts.RegisterFamily(eng::FontLibrary::kDefaultFamily, (GameFontDir() / "DejaVuSans.ttf").string(),
                       (GameFontDir() / "DejaVuSans-Bold.ttf").string());
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  // The pid separates concurrent processes, the counter separates directories within one.
  path_ = std::filesystem::temp_directory_path() / ("brackwin-test-" + std::to_string(::getpid()) + "-" +
                                                    std::to_string(counter++) + "-" + std::to_string(rd() % 100000));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error_code, a failed removal is ignored instead of throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace testing_support
