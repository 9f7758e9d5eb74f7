#pragma once
// Pictures of a whole session, for looking at and for the window's tests: one of each level's
// chase (a second after he has her in his arms), and one of the menu each time it opens after a
// game-over screen. Each saved frame prints what the world drew in it:
//   drawn world: Level 3 412 65432
//   drawn world: menu 180 20110
// (the world's draws and triangles; the UI left out), so a frame with the UI over an empty world
// shows as 0 0.
#include <filesystem>
#include <map>
#include <string>

#include "eng/core/Object.h"
#include "eng/render/Renderer.h"

namespace game {
class LevelManager;
}

namespace app {

class LevelShots {
 public:
  // Pictures go into `folder` (made when missing) as level_NN.png (level_NN-2.png for the same
  // level's next load) and menu-K.png.
  explicit LevelShots(std::filesystem::path folder);
  // After the frame is drawn and before it is shown.
  void AfterFrame(const eng::Renderer& renderer, int width, int height);

 private:
  void Save(const std::string& what, const std::string& name, const eng::Renderer& renderer, int width, int height);

  std::filesystem::path folder_;
  eng::Ref<game::LevelManager> shotLevel_;  // the level load whose chase has its picture
  double carryingSince_ = -1;
  bool overSeen_ = false;  // a game-over screen since the menu's last picture
  int menus_ = 0;
  std::map<std::string, int> names_;
};

}  // namespace app
