/*
 * Keeps both best-fit sizes positive and the maximum at least the minimum.
 */
#include "eng/ui/Text.h"

#include <algorithm>

namespace eng {

void Text::SetBestFitSizes(int minSize, int maxSize) {
  bestFitMin_ = std::max(minSize, 1);
  bestFitMax_ = std::max(maxSize, bestFitMin_);
}

}  // namespace eng
