/*
 * Registers both faces of the default family by path, then asks for the regular one; the bold face
 * has no say in the result.
 */
#include "content/Content.h"
#include "eng/render/Font.h"

namespace content {

bool RegisterFonts(eng::FontLibrary& fonts, const std::filesystem::path& contentDir) {
  const std::filesystem::path dir = contentDir / "fonts";
  fonts.RegisterFamily(eng::FontLibrary::kDefaultFamily, (dir / "DejaVuSans.ttf").string(),
                       (dir / "DejaVuSans-Bold.ttf").string());
  return fonts.Face(eng::FontLibrary::kDefaultFamily, eng::FontStyle::Normal) != nullptr;
}

}  // namespace content
