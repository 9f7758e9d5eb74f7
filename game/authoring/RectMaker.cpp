/*
 * Fills a box-shaped grid with copies of a cube template, placed relative to a new parent object.
 * MakeRect returns that object even when it stays empty, so a caller gets a valid reference in
 * each case.
 */
#include "game/authoring/RectMaker.h"

#include <charconv>
#include <string>

#include "eng/core/FloatChars.h"
#include "eng/core/Log.h"

namespace game {

std::string RectMaker::DimensionText(float v) {
  char buf[32];
  auto [end, ec] = eng::FloatToChars(buf, buf + sizeof buf, v);
  // Text that does not fit the buffer falls back to "0".
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

void RectMaker::RemapRefs(eng::RefRemap& remap) {
  remap(cubePrefab);
  remap(parent);
}

eng::GameObject& RectMaker::MakeRect() {
  const std::string name =
      DimensionText(dimension.x) + "x" + DimensionText(dimension.y) + "x" + DimensionText(dimension.z);
  eng::GameObject& grid = parent ? eng::GameObject::Create(name, *parent) : eng::GameObject::Create(name);
  grid.SetLayer(kRectLayer);
  grid.transform().SetLocalPosition({0, 0, 0});
  // Written as a negation so that a NaN depth also ends here, as zero and negative ones do.
  if (!(dimension.z > 0)) return grid;
  const eng::GameObject* prefab = cubePrefab.get();
  if (!prefab) {
    eng::Log::Error("RectMaker: no cube template; " + name + " stays empty", &gameObject());
    return grid;
  }
  // Comparing the index as a float rounds a fraction up: a depth of 2.5 runs k through 0, 1 and 2,
  // giving three layers.
  for (int k = 0; static_cast<float>(k) < dimension.z; ++k) {
    for (int j = 0; static_cast<float>(j) < dimension.y; ++j) {
      for (int i = 0; static_cast<float>(i) < dimension.x; ++i) {
        eng::GameObject& cube = eng::Instantiate(*prefab, &grid.transform());
        cube.SetName(std::to_string(i + 1) + "." + std::to_string(j + 1) + "." + std::to_string(k + 1));
        // Positions count from 0 although names count from 1: at a spacing of 1.5, cube "3.1.1"
        // sits at x = 3.
        cube.transform().SetLocalPosition(
            {static_cast<float>(i) * cubeSize, static_cast<float>(j) * cubeSize, static_cast<float>(k) * cubeSize});
      }
    }
  }
  return grid;
}

}  // namespace game
