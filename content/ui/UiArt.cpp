/*
 * Paints the interface's pictures from signed distance functions instead of loading image files. A
 * drawing function turns its sizes into texels, looks its key up in one process-wide cache and, on
 * a miss, records fills, cuts and shading in a Painter. The steps run on a Canvas only when the
 * texture's pixels are asked for, and come out as RGBA bytes. Gradient and Stripes skip the
 * Painter and compute their texels at once; Stripes and AppIcon also skip the cache. Row 0 is the
 * bottom of a picture, so y grows upwards in every shape. Many shapes are plain white so that the
 * image showing them can tint them.
 */
#include "content/ui/UiArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace content::ui {
namespace {

struct P {
  float x = 0, y = 0;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator*(P a, float k) { return {a.x * k, a.y * k}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Len(P a) { return std::sqrt(Dot(a, a)); }

// Signed distances (negative inside), in the units of the shape's own design space.
using Sdf = std::function<float(P)>;

Sdf Circle(P c, float r) {
  return [=](P p) { return Len(p - c) - r; };
}
// A stroke with round ends: the distance to the nearest point of the line from a to b, less r.
// Clamping h to 0..1 stops that point at the ends, and the 1e-6 floor keeps the division valid
// when a equals b, which gives a circle.
Sdf Segment(P a, P b, float r) {
  return [=](P p) {
    P pa = p - a, ba = b - a;
    float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f), 0.f, 1.f);
    return Len(pa - ba * h) - r;
  };
}
// `half` is the full half-size, rounding included, and r should not exceed its smaller side or the
// box shrinks. With half {9, 14} and r 3, a point 9 to the right of the centre gives q = (3, -11),
// a length of 3, and 3 - 3 = 0: exactly on the outline.
Sdf Box(P c, P half, float r) {
  return [=](P p) {
    P q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
    P outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    // The first term measures points beyond the inner, unrounded box; the second is negative only
    // within it, so the distance keeps falling towards the middle.
    return Len(outside) + std::min(std::max(q.x, q.y), 0.f) - r;
  };
}
// A box turned by `degrees` around its centre.
Sdf TurnedBox(P c, P half, float r, float degrees) {
  // The sine and cosine are worked out once here, since the returned function runs for every
  // pixel.
  float a = degrees * 3.14159265f / 180.f, cs = std::cos(a), sn = std::sin(a);
  Sdf box = Box({0, 0}, half, r);
  return [=](P p) {
    P d = p - c;
    // Turns the point back by the angle instead of turning the box. At 90 degrees a point 5 above
    // the centre becomes (5, 0), on the box's own x axis.
    return box({d.x * cs + d.y * sn, -d.x * sn + d.y * cs});
  };
}
// Takes the corners in either winding order and needs at least one, since v[0] is read unchecked.
// `round` pushes the outline outwards: the Play triangle's tip at x = 82 with a rounding of 5
// reaches 87.
Sdf Polygon(std::vector<P> v, float round = 0) {
  return [v = std::move(v), round](P p) {
    // Squared distances are compared in the loop, so one square root at the end is enough.
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      P e = v[j] - v[i], w = p - v[i];
      P b = w - e * std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-6f), 0.f, 1.f);
      d = std::min(d, Dot(b, b));
      bool c0 = p.y >= v[i].y, c1 = p.y<v[j].y, c2 = e.x * w.y> e.y * w.x;
      // Flips the sign for each edge crossed by a ray going right from the point; an odd count
      // means inside. An edge includes its lower end but not its upper one, so a corner shared by
      // two rising edges counts once and a level edge not at all.
      if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) s = -s;
    }
    return s * std::sqrt(d) - round;
  };
}
// Ten corners alternate between the two radii, starting at 90 degrees so that one tip points up.
Sdf Star(P c, float outer, float inner, float round) {
  std::vector<P> pts;
  for (int i = 0; i < 10; ++i) {
    float a = (90.f + 36.f * static_cast<float>(i)) * 3.14159265f / 180.f;
    // The rounding is taken off first because Polygon adds it back. With outer 46 and round 4 the
    // tip's corner sits at 42 and the rounded tip ends at 46.
    float r = (i % 2 == 0 ? outer : inner) - round;
    pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return Polygon(std::move(pts), round);
}
// The nearest part wins, so overlapping strokes merge into one shape and a translucent fill does
// not double up where they meet. An empty list stays at 1e9, far outside everywhere.
Sdf Union(std::vector<Sdf> parts) {
  return [parts = std::move(parts)](P p) {
    float d = 1e9f;
    for (const Sdf& s : parts) d = std::min(d, s(p));
    return d;
  };
}

// Float RGBA (straight alpha) that shapes are composed onto, `perPixel` design units a pixel.
class Canvas {
 public:
  // Starts fully transparent. `perPixel` must be above zero, as Each divides by it; Painter
  // guarantees sizes of at least 1.
  Canvas(int w, int h, float perPixel)
      : w_(w), h_(h), px_(static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4, 0.f), perPixel_(perPixel) {}

  // Lays the colour over what is there, scaled by coverage. White at half coverage on an empty
  // pixel gives alpha 0.5 and colour 1, so soft edges do not darken.
  void Fill(const Sdf& shape, eng::Color c) {
    Each(
        [&](float* px, float cover) {
          float a = c.a * cover;
          float out = a + px[3] * (1 - a);
          // Nothing here and nothing beneath: leaving early avoids dividing by zero below.
          if (out <= 0) return;
          const float col[3] = {c.r, c.g, c.b};
          for (int k = 0; k < 3; ++k) px[k] = (col[k] * a + px[k] * px[3] * (1 - a)) / out;
          // Stored last, because the colour sums above still need the old alpha.
          px[3] = out;
        },
        shape);
  }
  // Lowers alpha only and leaves the colour, so a cut removes what was painted before it but not
  // what is filled afterwards.
  void Cut(const Sdf& shape) {
    Each([](float* px, float cover) { px[3] *= 1 - cover; }, shape);
  }
  // Scales the colour and not the alpha, and touches only what is already painted, so it belongs
  // after the fills. With amount 0.05 on 100 rows, row 0 is multiplied by about 0.950 and row 99
  // by almost 1.
  void Shade(float amount) {
    for (int y = 0; y < h_; ++y) {
      float k = 1 - amount * (1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(h_));
      for (int x = 0; x < w_; ++x)
        for (int c = 0; c < 3; ++c) px_[Index(x, y) + static_cast<size_t>(c)] *= k;
    }
  }
  // Clamps before rounding, so a value outside 0..1 cannot wrap round in a byte.
  std::vector<uint8_t> Rgba() const {
    std::vector<uint8_t> rgba(px_.size());
    for (size_t i = 0; i < px_.size(); ++i)
      rgba[i] = static_cast<uint8_t>(std::lround(std::clamp(px_[i], 0.f, 1.f) * 255.f));
    return rgba;
  }

 private:
  size_t Index(int x, int y) const {
    return (static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4;
  }
  // Calls f with a pixel's four floats and its coverage, but only where the shape reaches.
  template <class F>
  void Each(F&& f, const Sdf& shape) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        // Samples at the pixel's centre, in design units.
        P p{(static_cast<float>(x) + 0.5f) * perPixel_, (static_cast<float>(y) + 0.5f) * perPixel_};
        // Half a pixel of soft edge on either side of the outline.
        float cover = std::clamp(0.5f - shape(p) / perPixel_, 0.f, 1.f);
        // Dividing by the pixel size turns the distance into pixels: an outline through the centre
        // covers 0.5, and one half a pixel away covers 0 or 1.
        if (cover > 0) f(&px_[Index(x, y)], cover);
      }
  }

  // These must stay declared before px_, whose initialiser reads them.
  int w_, h_;
  std::vector<float> px_;
  float perPixel_;
};

// A picture's painting, in a design space of `units` across the shorter side (or pixels when
// `units` is 0): the steps are written down, and painted on a canvas when the picture's pixels
// are first needed (a program that shows nothing, a headless one, paints nothing).
class Painter {
 public:
  // Sizes are raised to at least 1, so the division holds. With 100 units on a 50-pixel square, a
  // pixel is 2 units wide.
  Painter(int w, int h, float units = 0) : w_(std::max(w, 1)), h_(std::max(h, 1)) {
    perPixel_ = units > 0 ? units / static_cast<float>(std::min(w_, h_)) : 1.f;
  }

  // The shape and colour are captured by value, since the step may run long after the caller's
  // locals are gone.
  void Fill(const Sdf& shape, eng::Color c) {
    steps_.push_back([shape, c](Canvas& k) { k.Fill(shape, c); });
  }
  void Cut(const Sdf& shape) {
    steps_.push_back([shape](Canvas& k) { k.Cut(shape); });
  }
  // Darkens towards the bottom by up to `amount`.
  void Shade(float amount) {
    steps_.push_back([amount](Canvas& k) { k.Shade(amount); });
  }
  float perPixel() const { return perPixel_; }
  // In design units, so a square painter made with 100 units gives 100 and one made with 0 gives
  // its texel count.
  float width() const { return static_cast<float>(w_) * perPixel_; }
  float height() const { return static_cast<float>(h_) * perPixel_; }

  // The callback takes its own copy of the steps, so the Painter may be destroyed before the
  // pixels are painted, and steps added after this call do not reach the picture.
  Picture Done(const char* name) const {
    auto t = eng::Texture2D::MakePainted(w_, h_, [w = w_, h = h_, perPixel = perPixel_, steps = steps_] {
      Canvas canvas(w, h, perPixel);
      for (const auto& step : steps) step(canvas);
      return canvas.Rgba();
    });
    t->SetName(name);
    t->SetDropPixelsOnceUploaded(true);  // drawn once, read by the renderer alone
    return t;
  }

 private:
  int w_, h_;
  float perPixel_ = 1;
  std::vector<std::function<void(Canvas&)>> steps_;
};

// Pictures never change once drawn, so each is drawn once a process and shared by every boot.
Picture Cached(const std::string& key, const std::function<Picture()>& draw) {
  // Entries stay until the process ends. The key alone decides a match, so it must hold every
  // value that changes the drawing; leaving one out would hand back the wrong picture.
  static std::map<std::string, Picture> cache;
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, draw()).first;
  return it->second;
}

// The space before each number keeps 1, 23 apart from 12, 3. Values are written with six decimals,
// so smaller differences share a picture.
std::string Key(const char* kind, std::initializer_list<float> values) {
  std::string k = kind;
  for (float v : values) k += " " + std::to_string(v);
  return k;
}

// Turns layout units into texels, never fewer than 2.
int Pixels(float units) { return std::max(2, static_cast<int>(std::lround(units * kArtScale))); }

const eng::Color kWhite = eng::Color::White();

// A figure in a 100-unit space, scaled by s and then moved by o, with stroke widths scaled too. At
// 0.68 and {17, 15} the head's centre (62, 82) lands at about (59.2, 70.8) with radius 6.1.
Sdf Runner(float s, P o) {
  auto q = [&](float x, float y) { return P{o.x + x * s, o.y + y * s}; };
  return Union(
      {Circle(q(62, 82), 9 * s), Segment(q(55, 66), q(45, 40), 6.5f * s), Segment(q(54, 62), q(66, 52), 5 * s),
       Segment(q(66, 52), q(77, 60), 5 * s), Segment(q(54, 62), q(41, 55), 5 * s), Segment(q(41, 55), q(33, 45), 5 * s),
       Segment(q(45, 40), q(60, 29), 6 * s), Segment(q(60, 29), q(57, 11), 6 * s), Segment(q(45, 40), q(33, 27), 6 * s),
       Segment(q(33, 27), q(19, 30), 6 * s), Segment(q(8, 64), q(24, 64), 3 * s), Segment(q(4, 51), q(19, 51), 3 * s)});
}

// Shapes are laid out in a 100 x 100 space whatever the final size; IconPicture's Painter does the
// scaling.
Sdf IconShape(Icon icon) {
  switch (icon) {
    case Icon::Run: return Runner(1, {0, 0});
    case Icon::Play: return Polygon({{34, 20}, {82, 50}, {34, 80}}, 5);
    case Icon::Gear: {
      std::vector<Sdf> parts{Circle({50, 50}, 29)};
      for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * 45.f, r = a * 3.14159265f / 180.f;
        // Each tooth is turned to point outwards. It spans 26 to 44 from the centre, so its root
        // overlaps the disc of radius 29 and leaves no gap.
        parts.push_back(TurnedBox({50 + 35 * std::cos(r), 50 + 35 * std::sin(r)}, {9, 7}, 2, a));
      }
      Sdf gear = Union(std::move(parts));
      Sdf hole = Circle({50, 50}, 12);
      // Subtracts the hole: a point is inside only when it is within the gear and outside the
      // circle.
      return [gear, hole](P p) { return std::max(gear(p), -hole(p)); };
    }
    case Icon::Home: {
      Sdf house = Polygon({{50, 88}, {90, 52}, {78, 52}, {78, 12}, {22, 12}, {22, 52}, {10, 52}}, 3);
      Sdf door = Box({50, 24}, {9, 14}, 3);
      return [house, door](P p) { return std::max(house(p), -door(p)); };
    }
    case Icon::Retry: {
      // A circle open at the upper right, its head at the top pointing clockwise into the gap.
      std::vector<Sdf> parts;
      // Degrees, counter-clockwise: the arc runs from 100 to 390, which is 30, leaving a 70-degree
      // gap at the upper right. It is made of 24 short strokes.
      const float start = 100, sweep = 290;
      P prev{};
      for (int i = 0; i <= 24; ++i) {
        float a = (start + sweep * static_cast<float>(i) / 24.f) * 3.14159265f / 180.f;
        P cur{50 + 30 * std::cos(a), 50 + 30 * std::sin(a)};
        if (i > 0) parts.push_back(Segment(prev, cur, 6.5f));
        prev = cur;
      }
      float a = start * 3.14159265f / 180.f;
      P c{50 + 30 * std::cos(a), 50 + 30 * std::sin(a)};
      // `along` is the clockwise direction at the arc's start and `out` points away from the
      // centre. The head's tip lies 18 ahead and its base 4 behind, 32 wide.
      P along{std::sin(a), -std::cos(a)}, out{std::cos(a), std::sin(a)};
      parts.push_back(Polygon({c + along * 18, c + out * 16 - along * 4, c - out * 16 - along * 4}, 2));
      return Union(std::move(parts));
    }
    case Icon::Next:
      return Union({Segment({28, 78}, {52, 50}, 8), Segment({52, 50}, {28, 22}, 8), Segment({52, 78}, {76, 50}, 8),
                    Segment({76, 50}, {52, 22}, 8)});
    case Icon::Star: return Star({50, 48}, 46, 20, 4);
    case Icon::Video: return Union({Box({38, 50}, {28, 22}, 7), Polygon({{62, 50}, {92, 72}, {92, 28}}, 3)});
    case Icon::Cross: return Union({Segment({27, 27}, {73, 73}, 9), Segment({27, 73}, {73, 27}, 9)});
    case Icon::Back:
      return Union({Segment({26, 50}, {78, 50}, 8), Segment({26, 50}, {50, 74}, 8), Segment({26, 50}, {50, 26}, 8)});
    case Icon::Helicopter:
      return Union({Box({42, 42}, {24, 16}, 15), Segment({60, 46}, {90, 54}, 5), Segment({89, 50}, {93, 66}, 4),
                    Segment({12, 72}, {76, 72}, 3.5f), Segment({44, 56}, {44, 72}, 3.5f),
                    Segment({24, 16}, {64, 16}, 3), Segment({33, 17}, {35, 28}, 3), Segment({55, 17}, {53, 28}, 3)});
    case Icon::Flag: return Union({Segment({26, 10}, {26, 90}, 4), Polygon({{28, 88}, {80, 73}, {28, 56}}, 2)});
  }
  // Reached only by a value with no case above; it draws a plain disc.
  return Circle({50, 50}, 40);
}

// How a box `size` units across is painted: `w` x `h` texels with corners `r` texels round.
// Sliced, and wider than its two ends and a strip between, only those are painted (`end` texels
// at each end, kept at their size by the sprite's border); otherwise it is painted whole.
struct BoxPlan {
  // All in texels, already scaled.
  int w = 0, h = 0;
  float r = 0;
  int end = 0;  // 0: painted whole
};

BoxPlan PlanBox(eng::Vector2 size, float radius, bool sliced) {
  BoxPlan plan;
  const int fullW = Pixels(size.x);
  plan.h = Pixels(size.y);
  // Held to half the shorter side, so a radius that is too large gives a pill shape.
  plan.r = std::min(radius * kArtScale, static_cast<float>(std::min(fullW, plan.h)) * 0.5f);
  // Each end reaches a texel past the curve, so the strip between is straight in every row.
  const int end = static_cast<int>(std::ceil(plan.r)) + 1;
  // Two ends and a two-texel strip. For r = 38 an end is 39 and the whole is 80: a sliced box 880
  // texels wide is painted 80 wide, while one of 80 or less is painted whole.
  const int narrow = 2 * end + 2;
  plan.end = sliced && narrow < fullW ? end : 0;
  plan.w = plan.end > 0 ? narrow : fullW;
  return plan;
}

eng::Sprite SlicedSprite(Picture picture, const BoxPlan& plan) {
  const float end = static_cast<float>(plan.end);
  // Only the left and right borders are set, because the full height is painted. A plan painted
  // whole has an end of 0 and so no borders.
  return {"", std::move(picture), {0, 0, 1, 1}, {end, 0, end, 0}, kArtScale};
}

Picture RoundedBoxOf(const BoxPlan& plan, float shade) {
  // Keyed by the plan and not by the size asked for, so sliced boxes of different widths share one
  // picture when height, radius and shade agree.
  return Cached(Key("box", {static_cast<float>(plan.w), static_cast<float>(plan.h), plan.r, shade}), [&] {
    Painter p(plan.w, plan.h);
    p.Fill(Box({p.width() * 0.5f, p.height() * 0.5f}, {p.width() * 0.5f, p.height() * 0.5f}, plan.r), kWhite);
    p.Shade(shade);
    return p.Done("rounded box");
  });
}

}  // namespace

eng::Sprite RoundedBox(eng::Vector2 size, float radius, float shade) {
  const BoxPlan plan = PlanBox(size, radius, true);
  return SlicedSprite(RoundedBoxOf(plan, shade), plan);
}

Picture RoundedBoxPicture(eng::Vector2 size, float radius, float shade) {
  // Not sliced: a bare picture carries no border to keep its ends from stretching.
  return RoundedBoxOf(PlanBox(size, radius, false), shade);
}

eng::Sprite FramedBox(eng::Vector2 size, float radius, float rim, float shade) {
  const BoxPlan plan = PlanBox(size, radius, true);
  Picture picture =
      Cached(Key("framed", {static_cast<float>(plan.w), static_cast<float>(plan.h), plan.r, rim, shade}), [&] {
        Painter p(plan.w, plan.h);
        const float W = p.width(), H = p.height(), r = plan.r;
        const float k = rim * kArtScale;
        // The grey base fills the whole box and the white face goes over it, so what stays
        // uncovered is the rim.
        p.Fill(Box({W * 0.5f, H * 0.5f}, {W * 0.5f, H * 0.5f}, r), {0.68f, 0.68f, 0.70f, 1});
        // The lip is deeper below than around, as under a key that stands up from the screen.
        const float bottom = k * 1.8f, side = k * 0.7f;
        // The face runs from `bottom` up to H - side. With k = 10 and H = 150 that is 18 to 143:
        // centre 80.5, half-height 62.5. Its corner radius shrinks by the side rim but stays at
        // least 1.
        p.Fill(Box({W * 0.5f, (bottom + H - side) * 0.5f}, {W * 0.5f - side, (H - side - bottom) * 0.5f},
                   std::max(r - side, 1.f)),
               kWhite);
        p.Shade(shade);
        return p.Done("framed box");
      });
  return SlicedSprite(std::move(picture), plan);
}

Picture Disc(float diameter, float shade) {
  return Cached(Key("disc", {diameter, shade}), [=] {
    int d = Pixels(diameter);
    Painter p(d, d);
    p.Fill(Circle({p.width() * 0.5f, p.height() * 0.5f}, p.width() * 0.5f), kWhite);
    p.Shade(shade);
    return p.Done("disc");
  });
}

Picture Ring(float diameter, float thickness) {
  return Cached(Key("ring", {diameter, thickness}), [=] {
    int d = Pixels(diameter);
    Painter p(d, d);
    // The thickness is measured inwards, so the diameter stays the outer size: 190 with a
    // thickness of 16 has radii 95 and 79.
    float R = p.width() * 0.5f, t = thickness * kArtScale;
    p.Fill(Circle({R, R}, R), kWhite);
    p.Cut(Circle({R, R}, R - t));
    return p.Done("ring");
  });
}

Picture Gradient(eng::Color bottom, eng::Color top) {
  // The alpha of both colours is ignored: it is missing from the key, and every texel is written
  // opaque.
  return Cached(Key("gradient", {bottom.r, bottom.g, bottom.b, top.r, top.g, top.b}), [=] {
    const int h = 64;
    std::vector<uint8_t> rgba;
    // Four identical columns by 64 rows by four channels, 1024 bytes.
    rgba.reserve(4 * h * 4);
    for (int y = 0; y < h; ++y) {
      float t = (static_cast<float>(y) + 0.5f) / h;
      for (int x = 0; x < 4; ++x)
        for (float c : {bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t,
                        bottom.b + (top.b - bottom.b) * t, 1.f})
          rgba.push_back(static_cast<uint8_t>(std::lround(std::clamp(c, 0.f, 1.f) * 255.f)));
    }
    auto tex = std::make_shared<eng::Texture2D>();
    tex->SetPixels(4, h, std::move(rgba));
    tex->SetName("gradient");
    return tex;
  });
}

// Makes a new texture on each call, so the caller's copy is not shared through the cache.
std::shared_ptr<eng::Texture2D> Stripes(eng::Color a, eng::Color b) {
  // The period divides the side evenly, so the diagonal stripes meet when the picture is tiled.
  const int n = 64, period = 32;
  auto tex = std::make_shared<eng::Texture2D>(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Distance to the nearest stripe edge, for a soft one-pixel edge.
      float u = std::fmod(static_cast<float>(x + y) + 0.5f, static_cast<float>(period));
      float edge = std::min({u, std::fabs(u - period * 0.5f), period - u});
      float inA = u < period * 0.5f ? 1.f : 0.f;
      float t = std::clamp(edge, 0.f, 1.f);
      // Blends towards an even mix near an edge. Where x + y is 31 the share of `a` is 0.25, at 32
      // it is 0.75 and at 33 it is 1.
      float mix = inA * t + 0.5f * (1 - t);
      auto ch = [&](float ca, float cb) {
        return static_cast<uint8_t>(std::lround(std::clamp(cb + (ca - cb) * mix, 0.f, 1.f) * 255.f));
      };
      tex->SetPixel(x, y, {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), 255});
    }
  tex->SetName("stripes");
  return tex;
}

Picture IconPicture(Icon icon, float size) {
  // The icon's enum number is part of the key, and each size is painted separately.
  return Cached(Key("icon", {static_cast<float>(icon), size}), [=] {
    int d = Pixels(size);
    Painter p(d, d, 100);
    p.Fill(IconShape(icon), kWhite);
    return p.Done("icon");
  });
}

Picture RunBadge(float size) {
  return Cached(Key("badge", {size}), [=] {
    int d = Pixels(size);
    Painter p(d, d, 100);
    // Painted back to front. The radius of 49.5 leaves room for the soft edge, and the top disc,
    // raised by 3, still lies within the one of radius 44.
    p.Fill(Circle({50, 50}, 49.5f), {1.f, 0.86f, 0.35f, 1});
    p.Fill(Circle({50, 50}, 44), {1.f, 0.47f, 0.12f, 1});
    p.Fill(Circle({50, 53}, 38), {1.f, 0.56f, 0.18f, 1});
    p.Fill(Runner(0.68f, {17, 15}), kWhite);
    return p.Done("run badge");
  });
}

// Takes real pixels, not layout units, so kArtScale does not apply. Each call makes a new picture.
Picture AppIcon(int pixels) {
  Painter p(pixels, pixels, 100);
  // A desktop's icons leave a little room around the shape, and their shapes are lit from above.
  p.Fill(Box({50, 49}, {46, 46}, 19), {0.07f, 0.19f, 0.52f, 1});
  p.Fill(Box({50, 50.5f}, {45, 44.5f}, 18), {0.13f, 0.36f, 0.82f, 1});
  p.Fill(Box({50, 62}, {41, 30}, 15), {0.20f, 0.45f, 0.90f, 1});
  p.Fill(Circle({50, 49}, 36), {0.55f, 0.22f, 0.02f, 0.45f});  // the badge's shadow
  // Same radius as the shadow but 2 higher, so only a thin crescent of the shadow shows below it.
  p.Fill(Circle({50, 51}, 36), {1.f, 0.86f, 0.35f, 1});
  p.Fill(Circle({50, 51}, 32), {1.f, 0.47f, 0.12f, 1});
  p.Fill(Circle({50, 53.5f}, 27.5f), {1.f, 0.56f, 0.18f, 1});
  p.Fill(Runner(0.52f, {26.6f, 24.5f}), kWhite);
  return p.Done("application icon");
}

Picture GoldStar(float size) {
  return Cached(Key("star", {size}), [=] {
    int d = Pixels(size);
    Painter p(d, d, 100);
    // Three stars, each smaller and drawn over the last: a dark rim, the body and a raised
    // highlight.
    p.Fill(Star({50, 48}, 49, 22, 5), {0.80f, 0.47f, 0.04f, 1});
    p.Fill(Star({50, 49}, 42, 19, 4), {1.f, 0.80f, 0.16f, 1});
    p.Fill(Star({50, 53}, 26, 12, 3), {1.f, 0.90f, 0.45f, 1});
    return p.Done("gold star");
  });
}

Picture Hand(float size, bool pressed) {
  return Cached(Key("hand", {size, pressed ? 1.f : 0.f}), [=] {
    int d = Pixels(size);
    Painter p(d, d, 100);
    // The fingertip sits near (22, 86) so the picture can be placed with its pivot there.
    const float bend = pressed ? 4 : 0;
    // Pressing lowers only the fingertip end, whose top drops from 92.5 to 88.5; the rest of the
    // hand stays put, so swapping the two pictures does not make it jump.
    Sdf hand = Union({Segment({22, 84 - bend}, {30, 50}, 8.5f),  // the pointing finger
                      Segment({38, 46}, {42, 34}, 8), Segment({50, 44}, {54, 32}, 8),
                      Segment({62, 40}, {64, 30}, 7.5f),  // the folded fingers
                      Segment({26, 40}, {16, 30}, 7),     // the thumb
                      Box({46, 22}, {22, 18}, 12)});      // the palm and the wrist
    // A ring between radii 7.5 and 11 round the touch point, filled first so that the finger
    // covers part of it.
    if (pressed) {
      Sdf ring = Circle({22, 86}, 11);
      Sdf hole = Circle({22, 86}, 7.5f);
      p.Fill([ring, hole](P q) { return std::max(ring(q), -hole(q)); }, {1.f, 0.82f, 0.18f, 0.9f});
    }
    // Taking 3.5 off the distance grows the hand by that much all round; the white hand painted
    // next leaves this as its outline.
    p.Fill([hand](P q) { return hand(q) - 3.5f; }, {0.16f, 0.20f, 0.36f, 1});
    p.Fill(hand, kWhite);
    return p.Done(pressed ? "hand pressed" : "hand");
  });
}

}  // namespace content::ui
