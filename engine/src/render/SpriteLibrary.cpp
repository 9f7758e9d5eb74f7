/*
 * Finds the texture for a sprite: its own first, then the one registered under its name. A name
 * without a picture yields null and is logged on its first miss only.
 */
#include "eng/render/SpriteLibrary.h"

#include "eng/core/Log.h"

namespace eng {

void SpriteLibrary::Register(const std::string& name, std::shared_ptr<const Texture2D> texture) {
  sprites_[name] = std::move(texture);
  warned_.erase(name);
}

std::shared_ptr<const Texture2D> SpriteLibrary::Resolve(const Sprite& sprite) {
  if (sprite.texture) return sprite.texture;
  if (sprite.name.empty()) return nullptr;
  if (auto it = sprites_.find(sprite.name); it != sprites_.end()) return it->second;
  if (warned_.insert(sprite.name).second) Log::Warning("[render] no picture for sprite \"" + sprite.name + "\"");
  return nullptr;
}

}  // namespace eng
