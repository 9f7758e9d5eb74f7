// The level's map for designers: the built level seen from above, drawn into a picture.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "apps/leveltool/LevelCheck.h"
#include "apps/leveltool/LevelCheckDetail.h"
#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"
#include "eng/core/Log.h"
#include "eng/navigation/NavigationSystem.h"
#include "eng/physics/Collider.h"
#include "eng/physics/Rigidbody.h"
#include "eng/render/MeshRenderer.h"
#include "eng/render/Screenshot.h"
#include "game/bot/ReferenceBot.h"
#include "game/characters/AICharacterControl.h"
#include "game/characters/CameraManControl.h"
#include "game/characters/GirlCharacter.h"
#include "game/characters/PlayerControl.h"
#include "game/flow/GamePlayManager.h"
#include "game/level/LevelManager.h"
#include "game/level/TrackPiece.h"
#include "game/level/TrackProps.h"
#include "game/props/CraneProp.h"
#include "game/props/EscapeHelicopter.h"
#include "game/props/LiftBackTruckProp.h"
#include "game/props/TruckProp.h"

namespace game {
namespace {

using eng::Color;
using eng::Vector3;
using levelcheck::WorldShape;

// Under a piece that has no ground of its own (a bridge) lies water.
constexpr Color kWater{0.24f, 0.43f, 0.63f, 1};

using Rgb8 = MapColour;

// Clamping comes first because casting a value outside 0..255 to a byte would not keep the colour.
// Rounding picks the nearest step, so kWater's green 0.43 gives 109.65 and becomes 110. Alpha is
// dropped.
Rgb8 From(Color c) {
  auto ch = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  return {ch(c.r), ch(c.g), ch(c.b)};
}

// The picture, top row first while drawing; world x grows to the right, z upwards.
class Canvas {
 public:
  // Sizes are rounded up so the far edge is not cut off: 20.05 m at 10 pixels per metre is 200.5
  // and gives 201. At least one pixel remains per side. The buffer starts black, three bytes per
  // pixel.
  Canvas(float minX, float maxX, float minZ, float maxZ, float ppm)
      : minX_(minX),
        maxZ_(maxZ),
        ppm_(ppm),
        w_(std::max(1, static_cast<int>(std::ceil((maxX - minX) * ppm)))),
        h_(std::max(1, static_cast<int>(std::ceil((maxZ - minZ) * ppm)))),
        px_(static_cast<size_t>(w_) * static_cast<size_t>(h_) * 3, 0) {}

  int width() const { return w_; }
  int height() const { return h_; }
  // The pixel of a world point.
  std::pair<int, int> At(float x, float z) const {
    // Floor rather than a plain cast: with minX_ -10 and 10 pixels per metre, x = -10.05 gives
    // -0.5 and so pixel -1, outside, where truncation would give 0. The result is not clamped.
    return {static_cast<int>(std::floor((x - minX_) * ppm_)), static_cast<int>(std::floor((maxZ_ - z) * ppm_))};
  }
  // The world point at a pixel's centre.
  Vector3 World(int i, int j) const {
    // The half pixel moves from the corner to the centre: with minX_ -10 and 10 pixels per metre,
    // pixel 0 stands for x = -9.95.
    return {minX_ + (static_cast<float>(i) + 0.5f) / ppm_, 0, maxZ_ - (static_cast<float>(j) + 0.5f) / ppm_};
  }
  void Put(int i, int j, Rgb8 c, float alpha = 1) {
    // Pixels outside are dropped silently, so callers may draw over the edge.
    if (i < 0 || j < 0 || i >= w_ || j >= h_) return;
    uint8_t* p = &px_[(static_cast<size_t>(j) * static_cast<size_t>(w_) + static_cast<size_t>(i)) * 3];
    const uint8_t in[3] = {c.r, c.g, c.b};
    // Blends from the old value towards the new one: 200 over 100 at alpha 0.2 gives 120, and
    // alpha 1 replaces it. Alpha must stay within 0..1 for the result to fit a byte.
    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::lround(p[k] + (in[k] - p[k]) * alpha));
  }
  // Unlike Put this checks no bounds; the caller keeps i and j inside the picture.
  Rgb8 Get(int i, int j) const {
    const uint8_t* p = &px_[(static_cast<size_t>(j) * static_cast<size_t>(w_) + static_cast<size_t>(i)) * 3];
    return {p[0], p[1], p[2]};
  }
  // Every pixel whose centre lies in the world area (x0..x1, z0..z1) and passes `inside`.
  template <class F>
  void Fill(float x0, float x1, float z0, float z1, Rgb8 c, float alpha, F inside) {
    // Rows count downwards from maxZ_, so the larger z gives the first row. The loops are clamped
    // to the picture, which keeps shapes partly or wholly outside it cheap.
    auto [i0, j0] = At(x0, z1);
    auto [i1, j1] = At(x1, z0);
    for (int j = std::max(0, j0); j <= std::min(h_ - 1, j1); ++j)
      for (int i = std::max(0, i0); i <= std::min(w_ - 1, i1); ++i)
        if (inside(World(i, j))) Put(i, j, c, alpha);
  }
  void Disc(Vector3 at, float radius, Rgb8 c, float alpha = 1) {
    Fill(at.x - radius, at.x + radius, at.z - radius, at.z + radius, c, alpha,
         [&](Vector3 p) { return std::hypot(p.x - at.x, p.z - at.z) <= radius; });
  }
  // The band is centred on the radius: radius 5 and width 0.2 colour distances from 4.9 to 5.1.
  // The searched square is a little larger than that.
  void Ring(Vector3 at, float radius, float width, Rgb8 c, float alpha = 1) {
    const float r = radius + width;
    Fill(at.x - r, at.x + r, at.z - r, at.z + r, c, alpha, [&](Vector3 p) {
      const float d = std::hypot(p.x - at.x, p.z - at.z);
      return d <= radius + width * 0.5f && d >= radius - width * 0.5f;
    });
  }
  void Line(Vector3 a, Vector3 b, float width, Rgb8 c, float alpha = 1) {
    const float len = std::hypot(b.x - a.x, b.z - a.z);
    Fill(std::min(a.x, b.x) - width, std::max(a.x, b.x) + width, std::min(a.z, b.z) - width, std::max(a.z, b.z) + width,
         c, alpha, [&](Vector3 p) {
           // A segment without length has no direction, and the division below would be by almost
           // zero; it becomes a dot with the line's width as diameter.
           if (len < 1e-4f) return std::hypot(p.x - a.x, p.z - a.z) <= width * 0.5f;
           // t is how far along the segment the nearest point lies. From (0,0) to (10,0), the
           // point (3,1) gives 0.3 and distance 1; (12,0) gives 1.2, clamped to 1, and distance 2.
           // The clamp makes the ends round.
           float t = ((p.x - a.x) * (b.x - a.x) + (p.z - a.z) * (b.z - a.z)) / (len * len);
           t = std::clamp(t, 0.f, 1.f);
           return std::hypot(p.x - (a.x + (b.x - a.x) * t), p.z - (a.z + (b.z - a.z) * t)) <= width * 0.5f;
         });
  }
  void Arrow(Vector3 a, Vector3 b, float width, Rgb8 c) {
    Line(a, b, width, c);
    const float len = std::hypot(b.x - a.x, b.z - a.z);
    if (len < 1e-3f) return;
    const Vector3 d{(b.x - a.x) / len, 0, (b.z - a.z) / len};
    const Vector3 side{-d.z, 0, d.x};
    // The head is never longer than half the shaft: a 1.6 m arrow gets strokes reaching 0.8 m back
    // and 0.48 m to either side, a 4 m arrow 1.2 m back.
    const float head = std::min(1.2f, len * 0.5f);
    Line(b, b - d * head + side * head * 0.6f, width, c);
    Line(b, b - d * head - side * head * 0.6f, width, c);
  }
  // The shape's ground outline filled (boxes turned about y, capsules and spheres as their
  // footprint).
  void Shape(const WorldShape& s, Rgb8 c, float alpha = 1) {
    if (s.box) {
      const Vector3 ext = levelcheck::AxisAlignedHalf(s);
      const eng::Quaternion inv = s.rotation.Inverse();
      Fill(s.center.x - ext.x, s.center.x + ext.x, s.center.z - ext.z, s.center.z + ext.z, c, alpha, [&](Vector3 p) {
        // Turning the pixel back into the box's own frame makes the test a plain comparison with
        // the half sizes. For half sizes x 2 and z 0.5 turned by 90 degrees, a pixel 1.5 m away
        // along world z lands on local x and is inside.
        const Vector3 local = inv * Vector3{p.x - s.center.x, 0, p.z - s.center.z};
        return std::fabs(local.x) <= s.half.x && std::fabs(local.z) <= s.half.z;
      });
    } else {
      // Where both ends share x and z, as in an upright capsule, Line falls back to a dot, which
      // gives the round footprint.
      Line(s.a, s.b, s.radius * 2, c, alpha);
    }
  }
  // Bottom row first, with alpha, as the PNG writer takes them.
  std::vector<uint8_t> Rgba() const {
    std::vector<uint8_t> out(static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4);
    for (int j = 0; j < h_; ++j)
      for (int i = 0; i < w_; ++i) {
        const Rgb8 c = Get(i, j);
        // Row 0 of the drawing goes into the last row of the output: with 100 rows, j = 0 is
        // written to row 99.
        uint8_t* o = &out[(static_cast<size_t>(h_ - 1 - j) * static_cast<size_t>(w_) + static_cast<size_t>(i)) * 4];
        o[0] = c.r;
        o[1] = c.g;
        o[2] = c.b;
        o[3] = 255;
      }
    return out;
  }

 private:
  float minX_, maxZ_, ppm_;
  int w_, h_;
  std::vector<uint8_t> px_;
};

// The colour a child of `root` named `name` is drawn with (its first part), if it has one.
std::optional<Color> DrawnColour(const eng::GameObject& root, std::string_view name) {
  // Looks at direct children only. A child with the right name but no renderer is passed over and
  // the search goes on.
  for (eng::Transform* t : root.transform().children())
    if (t->gameObject().name() == name)
      if (const eng::MeshRenderer* r = t->gameObject().GetComponent<eng::MeshRenderer>()) return r->material(0).color;
  return std::nullopt;
}

// Gathers the enabled colliders under `root` whose trigger flag equals `triggers`; those ShapeOf
// yields no shape for are left out.
std::vector<WorldShape> Colliders(const eng::GameObject& root, bool triggers) {
  std::vector<WorldShape> out;
  for (eng::Collider* c : root.GetComponentsInChildren<eng::Collider>()) {
    if (!c->enabled() || c->isTrigger() != triggers) continue;
    if (std::optional<WorldShape> s = levelcheck::ShapeOf(*c)) out.push_back(*s);
  }
  return out;
}

}  // namespace

// Runs the game until the level is ready, measures the track pieces, then paints from the ground
// up: later drawing covers earlier, so the order of the blocks below decides what stays visible.
// On failure it returns nothing and sets `error`. It advances the engine's frames, so the game's
// state differs afterwards.
std::optional<MapPicture> LevelCheck::Map(const std::string& text, const std::string& file, const MapOptions& options,
                                          std::string& error) {
  if (!Boot()) {
    error = bootError_;
    return std::nullopt;
  }
  LevelDefinitionResult read = ParseLevelDefinition(text, file);
  if (!read) {
    error = read.error;
    return std::nullopt;
  }
  // Built as a level request builds it, as `Verify` does.
  GamePlayManager* gm = GamePlayManager::Instance();
  // Holds the level that stood before the request. The loop below accepts a level only once this
  // reference is empty, so the outgoing one is not taken for the new one.
  eng::Ref<LevelManager> previous(LevelManager::Instance());
  const std::string shipped = gm->levelDefArray[0];
  gm->levelDefArray[0] = text;
  const bool requested = gm->InitializeLevel(false, 0);
  // Put back before the result is looked at, so a refused level leaves the shipped text in its
  // slot too.
  gm->levelDefArray[0] = shipped;
  if (!requested) {
    error = "the game refused the level";
    return std::nullopt;
  }
  eng::Ref<LevelManager> level;
  for (int i = 0; i < 10 && !level; ++i) {
    engine_->Frame();
    if (!previous && LevelManager::Instance()) level = eng::Ref<LevelManager>(LevelManager::Instance());
  }
  // The start positions, before anyone has been put on the mesh; then the mesh is baked.
  struct Marker {
    Vector3 at;
    float range = 0;
    Rgb8 colour;
  };
  // Positions are copied, not referred to, because the frames run below may move the people.
  std::vector<Marker> people;
  std::vector<std::pair<Vector3, Vector3>> cameraSpots;  // the man, his spot after the escape
  Vector3 start, girlAt, heliAt;
  bool hasHeli = false;
  float heading = 0;
  // An empty level is passed over here and reported after the wait below.
  if (level) {
    for (auto& ref : level->aiList) {
      const AICharacterControl* ai = ref.get();
      if (!ai) continue;
      const bool police = ai->aiID == "Police";
      // The police colour applies to followers only; an AI of another type is drawn as a bystander
      // whatever its aiID. A detection range of zero or less falls back to the default one.
      const Rgb8 c = ai->thisType == AIType::Follower ? (police ? kMapPolice : kMapFollower) : kMapBystander;
      people.push_back({ai->transform().position(),
                        ai->targetDetectRange > 0 ? ai->targetDetectRange : AICharacterControl::kInitDetectRange, c});
    }
    if (level->playerControl) {
      start = level->playerControl->transform().position();
      heading = level->playerControl->transform().eulerAngles().y;
    }
    if (level->girlControl) girlAt = level->girlControl->transform().position();
  }
  // Waits at most 600 frames, so a level that never becomes ready ends in an error instead of a
  // hang.
  for (int i = 0; i < 600 && level && !level->isReady; ++i) engine_->Frame();
  if (!level || !level->isReady) {
    error = "the level was not built";
    return std::nullopt;
  }
  EscapeHelicopter* heli = level->propParent ? EscapeHelicopter::FindUnder(*level->propParent) : nullptr;
  if (heli) {
    heliAt = heli->transform().position();
    hasHeli = true;
  }
  // Must follow the helicopter lookup, as the spots are offsets from its place on the ground.
  for (auto& ref : level->camList)
    if (const CameraManControl* cam = ref.get())
      cameraSpots.push_back({cam->transform().position(), Vector3{heliAt.x, 0, heliAt.z} + cam->offsetPos});

  // The picture's extent: the navigation box, or the pieces' floors when it is smaller.
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  // Only solid colliders count towards the extent; triggers do not widen the picture.
  for (auto& ref : level->trackPieceList)
    if (const TrackPiece* piece = ref.get())
      for (const WorldShape& s : Colliders(piece->gameObject(), false)) {
        const Vector3 ext = s.box ? levelcheck::AxisAlignedHalf(s) : Vector3{s.radius, 0, s.radius};
        minX = std::min(minX, s.center.x - ext.x);
        maxX = std::max(maxX, s.center.x + ext.x);
        minZ = std::min(minZ, s.center.z - ext.z);
        maxZ = std::max(maxZ, s.center.z + ext.z);
      }
  // Still inverted means no shape was found; a 16 by 32 m area then stands in, so the canvas has a
  // sensible size.
  if (minX > maxX) minX = -8, maxX = 8, minZ = -2, maxZ = 30;
  const float margin = kMapMargin;
  Canvas canvas(minX - margin, maxX + margin, minZ - margin, maxZ + margin, options.pixelsPerMetre);

  // The ground and the road of every piece in its place's colours, the rails and walls above;
  // before the first piece and past the last, the ground of the nearest.
  if (!level->trackPieceList.empty()) {
    auto groundOf = [&](const eng::Ref<TrackPiece>& piece) {
      return From(piece ? DrawnColour(piece->gameObject(), "Ground").value_or(kWater) : kWater);
    };
    // The halves meet in the middle, at z = 14 for -2..30. The front piece colours the low half
    // and the back piece the high one, so the list is taken to run towards larger z.
    const float split = (minZ + maxZ) * 0.5f;
    canvas.Fill(minX - margin, maxX + margin, minZ - margin, split, groundOf(level->trackPieceList.front()), 1,
                [](Vector3) { return true; });
    canvas.Fill(minX - margin, maxX + margin, split, maxZ + margin, groundOf(level->trackPieceList.back()), 1,
                [](Vector3) { return true; });
  }
  for (auto& ref : level->trackPieceList) {
    const TrackPiece* piece = ref.get();
    if (!piece) continue;
    const eng::GameObject& go = piece->gameObject();
    const Rgb8 ground = From(DrawnColour(go, "Ground").value_or(kWater));
    std::vector<WorldShape> solids = Colliders(go, false);
    for (const WorldShape& s : solids) {
      // A top above 0.1 marks a wall or rail rather than a floor. The same limit separates the two
      // in the loops below, so change them together.
      if (s.maxY > 0.1f) continue;
      const Vector3 ext = levelcheck::AxisAlignedHalf(s);
      // The strip spans the whole width, margins included, but only the floor's own stretch of z.
      canvas.Fill(minX - margin, maxX + margin, s.center.z - ext.z, s.center.z + ext.z, ground, 1,
                  [](Vector3) { return true; });
    }
  }
  // A second pass, because a neighbour's full-width ground strip would otherwise cover a road
  // already drawn.
  for (auto& ref : level->trackPieceList) {
    const TrackPiece* piece = ref.get();
    if (!piece) continue;
    const eng::GameObject& go = piece->gameObject();
    const Rgb8 road = From(DrawnColour(go, "Road").value_or(Color{0.3f, 0.3f, 0.32f, 1}));
    for (const WorldShape& s : Colliders(go, false))
      if (s.maxY <= 0.1f) canvas.Shape(s, road);
  }
  // The navigation mesh over the road, a light wash.
  if (eng::NavigationSystem* nav = eng::NavigationSystem::Find()) {
    const std::vector<Vector3> tris = nav->mesh().Triangles();
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
      const Vector3 a = tris[t], b = tris[t + 1], c = tris[t + 2];
      // The sign tells on which side of the line p-q the point r lies. For (0,0), (4,0), (0,4) the
      // point (1,1) gives 4, 8 and 4, so it is inside; (3,3) gives 12, -8 and 12, so it is
      // outside.
      auto edge = [](Vector3 p, Vector3 q, Vector3 r) { return (q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x); };
      canvas.Fill(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}),
                  std::max({a.z, b.z, c.z}), kMapNavMesh, 0.2f, [&](Vector3 p) {
                    const float e0 = edge(a, b, p), e1 = edge(b, c, p), e2 = edge(c, a, p);
                    // Both signs are accepted, so the triangles' winding does not matter.
                    return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
                  });
    }
  }
  for (auto& ref : level->trackPieceList) {
    const TrackPiece* piece = ref.get();
    if (!piece) continue;
    const eng::GameObject& go = piece->gameObject();
    for (const WorldShape& s : Colliders(go, false)) {
      if (s.maxY <= 0.1f) continue;
      // A wall is drawn in its own colour (a rail's first kerb block, an alley's houses).
      Rgb8 c = kMapWall;
      canvas.Shape(s, c);
    }
  }

  // The helicopter's pad, under everything that stands on it.
  if (hasHeli) {
    canvas.Disc({heliAt.x, 0, heliAt.z}, 3.2f, kMapPad);
    canvas.Disc({heliAt.x, 0, heliAt.z}, 2.7f, kMapPadInner);
  }

  // Props: static crash parts, moving obstacles with the way they will move.
  for (auto& ref : level->trackPropList) {
    const TrackProps* prop = ref.get();
    // The helicopter is drawn later, over the people.
    if (!prop || prop->gameObject().GetComponent<EscapeHelicopter>()) continue;
    const eng::GameObject& go = prop->gameObject();
    const Rgb8 colour = prop->isDynamicProp ? kMapMoving : kMapProp;
    for (eng::Collider* c : go.GetComponentsInChildren<eng::Collider>()) {
      if (!c->enabled()) continue;
      std::optional<WorldShape> s = levelcheck::ShapeOf(*c);
      if (!s) continue;
      if (c->isTrigger()) {
        // Triggers are shown for moving props only, thinly enough for the ground to show through.
        if (prop->isDynamicProp) canvas.Shape(*s, kMapTrigger, 0.35f);
        continue;
      }
      // A moving prop shows just its crash-layer colliders, a static one all its solid ones.
      if (c->gameObject().layer() == PlayerControl::kCrashLayer || !prop->isDynamicProp) canvas.Shape(*s, colour);
    }
    if (const TruckProp* truck = go.GetComponent<TruckProp>(); truck && truck->moveTarget) {
      const eng::Transform& body = *truck->moveTarget;
      const Vector3 from = body.position();
      // initPos is taken in the space of the body's parent, so it needs converting to world space
      // when there is one.
      const Vector3 to = body.parent() ? body.parent()->TransformPoint(truck->initPos) : truck->initPos;
      canvas.Arrow(from, to, 0.35f, kMapPath);
    } else if (const LiftBackTruckProp* tipper = go.GetComponent<LiftBackTruckProp>();
               tipper && tipper->carrierTransform) {
      const Vector3 at = tipper->carrierTransform->position();
      canvas.Arrow(at, at + go.transform().right() * 4.f, 0.35f, kMapPath);
    } else if (const CraneProp* crane = go.GetComponent<CraneProp>()) {
      for (const auto& pipe : crane->pipeBody)
        if (pipe)
          canvas.Ring({pipe->transform().position().x, 0, pipe->transform().position().z}, 1.2f, 0.3f, kMapPath);
    }
  }

  // People: bystanders, followers and police with their detection circles.
  for (const Marker& m : people) {
    canvas.Ring(m.at, m.range, 0.2f, m.colour, 0.8f);
    canvas.Disc(m.at, 0.55f, m.colour);
  }
  for (const auto& [man, spot] : cameraSpots) {
    canvas.Line(man, spot, 0.12f, kMapCameraMan, 0.7f);
    canvas.Ring(spot, 0.45f, 0.18f, kMapCameraMan);
    // Drawn last so that the disc covers the line's end.
    canvas.Disc(man, 0.55f, kMapCameraMan);
  }
  canvas.Disc(girlAt, 0.6f, kMapGirl);

  if (hasHeli)
    for (const WorldShape& s : Colliders(heli->gameObject(), false)) canvas.Shape(s, kMapHelicopter);
  canvas.Disc(start, 0.7f, kMapStart);
  // Heading 0 points along +z, up in the picture, and 90 degrees along +x, to the right.
  const float h = heading * eng::kDeg2Rad;
  canvas.Arrow(start, start + Vector3{std::sin(h), 0, std::cos(h)} * 1.6f, 0.25f, kMapStart);

  // The bot's way, when asked: the reference bot plays the level and every step he takes is drawn
  // over the rest. He plays on to the end screen and beyond, so the level is read before he starts.
  if (options.bot) {
    std::vector<Vector3> way;
    auto& bot = eng::GameObject::Create("MapBot", &engine_->scenes().PersistentScene()).AddComponent<ReferenceBot>();
    bot.runsWanted = 1000;  // the map stops it; it must not end the program
    bot.takeContinue = false;
    // Ends with the first finished run or after 10800 frames; a bot that never finishes still
    // leaves the way walked so far.
    for (int i = 0; i < 60 * 180 && bot.runs.empty(); ++i) {
      engine_->Frame();
      // Looked up afresh in each frame, since the level may be replaced while the bot plays.
      if (LevelManager* lm = LevelManager::Instance(); lm && lm->playerControl && lm->isReady)
        if (way.empty() || eng::Vector3::Distance(way.back(), lm->playerControl->transform().position()) > 0.25f)
          way.push_back(lm->playerControl->transform().position());
    }
    // `bot` is dangling from here on; the recorded way is a separate copy.
    eng::DestroyImmediate(&bot.gameObject());
    for (size_t k = 1; k < way.size(); ++k) canvas.Line(way[k - 1], way[k], 0.3f, kMapBot);
  }

  MapPicture picture;
  picture.width = canvas.width();
  picture.height = canvas.height();
  picture.rgba = canvas.Rgba();
  picture.pixelsPerMetre = options.pixelsPerMetre;
  // The same corner and scale as the canvas got, margin included; otherwise PixelOf would point
  // beside what was drawn.
  picture.minX = minX - margin;
  picture.maxZ = maxZ + margin;
  return picture;
}

// Same arithmetic as Canvas::At. A point outside the picture gives indices outside it, so check
// them before calling ColourAt.
std::pair<int, int> MapPicture::PixelOf(Vector3 world) const {
  return {static_cast<int>(std::floor((world.x - minX) * pixelsPerMetre)),
          static_cast<int>(std::floor((maxZ - world.z) * pixelsPerMetre))};
}

std::array<uint8_t, 3> MapPicture::ColourAt(int i, int j) const {
  // Rows are kept bottom first; (i, j) counts from the top.
  const size_t o = (static_cast<size_t>(height - 1 - j) * static_cast<size_t>(width) + static_cast<size_t>(i)) * 4;
  return {rgba[o], rgba[o + 1], rgba[o + 2]};
}

bool MapPicture::Write(const std::string& path) const { return eng::WritePng(path, width, height, rgba); }

}  // namespace game
