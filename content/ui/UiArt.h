#pragma once
// The screens' artwork, drawn in code: rounded panels and buttons, discs and rings, gradients,
// the loading bar's stripes and the icons. Shapes are white (tinted by the image's colour) unless
// they say otherwise; the soft shade darkens their lower part a little, so a flat colour reads as
// a raised, lit surface. Pictures are drawn at a quarter of the reference resolution and
// stretched by the renderer; their edges are anti-aliased. Each is drawn once a process and shared.
#include <memory>

#include "eng/core/Math.h"
#include "eng/ui/Texture2D.h"

namespace content::ui {

using Picture = std::shared_ptr<const eng::Texture2D>;

// Texture pixels per reference unit of the layout (1080 x 1920).
inline constexpr float kArtScale = 0.25f;

// A rounded rectangle of `size` reference units with corners of `radius` units, as a sprite to be
// drawn sliced: its columns between the corners are all alike, so only its two ends and a strip
// between are painted, at full height, and the image stretches the strip (boxes of one height
// share a picture).
eng::Sprite RoundedBox(eng::Vector2 size, float radius, float shade = 0.14f);
// The same with a darker rim of `rim` units: a button's lip or a panel's frame.
eng::Sprite FramedBox(eng::Vector2 size, float radius, float rim, float shade = 0.14f);
// A rounded rectangle painted whole, for images that show only part of it (filled bars).
Picture RoundedBoxPicture(eng::Vector2 size, float radius, float shade = 0.14f);
Picture Disc(float diameter, float shade = 0.14f);
// A ring whose outer edge touches the picture's edge.
Picture Ring(float diameter, float thickness);
// A vertical blend from `bottom` to `top`, opaque.
Picture Gradient(eng::Color bottom, eng::Color top);
// Diagonal stripes of two colours that repeat seamlessly sideways.
std::shared_ptr<eng::Texture2D> Stripes(eng::Color a, eng::Color b);

enum class Icon { Run, Play, Gear, Home, Retry, Next, Star, Video, Cross, Back, Helicopter, Flag };
// A white icon on a clear ground, `size` reference units square.
Picture IconPicture(Icon icon, float size);
// The run cue's badge: a white runner on an orange disc with a light rim, in its own colours.
Picture RunBadge(float size);
// The game's icon for a desktop's menu, `pixels` square: the run badge's white runner on its
// orange disc, on the title panel's blue in a rounded square. Not cached (drawn once, by a tool).
Picture AppIcon(int pixels);
// A golden star with a darker rim, in its own colours.
Picture GoldStar(float size);
// A pointing hand, white with a dark outline, its fingertip at the top left; pressed, the finger
// bends a little and a tap ring shows around the tip.
Picture Hand(float size, bool pressed);

}  // namespace content::ui
