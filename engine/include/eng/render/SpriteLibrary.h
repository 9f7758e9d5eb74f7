#pragma once
// The pictures that UI sprites name: the game registers a texture under each sprite name it uses.
// A sprite that carries its own texture needs no entry; an unknown name draws as a plain
// rectangle in the image's colour (logged once per name).
#include <map>
#include <memory>
#include <set>
#include <string>

#include "eng/ui/Texture2D.h"

namespace eng {

class SpriteLibrary {
 public:
  void Register(const std::string& name, std::shared_ptr<const Texture2D> texture);
  void Remove(const std::string& name) { sprites_.erase(name); }
  bool Has(const std::string& name) const { return sprites_.count(name) > 0; }
  // The texture a sprite shows: its own, else the registered one, else null (a plain rectangle).
  std::shared_ptr<const Texture2D> Resolve(const Sprite& sprite);

 private:
  std::map<std::string, std::shared_ptr<const Texture2D>> sprites_;
  std::set<std::string> warned_;
};

}  // namespace eng
