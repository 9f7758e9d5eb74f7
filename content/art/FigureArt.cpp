/*
 * Builds low-poly body parts, hair, hats and a camera out of primitive shapes and hangs such
 * meshes on objects as renderers. Each mesh function appends its shapes to one mesh, and the last
 * argument of Append is the part number that selects an entry of the material list, so part
 * numbers and lists must change together. DressFigure joins the two for the limbs: it scales the
 * proportions, builds each mesh and pairs it with colours from the look. Hair, skirts and hats are
 * separate meshes that it does not add.
 */
#include "content/art/FigureArt.h"

#include "content/art/Palette.h"
#include "eng/render/MeshRenderer.h"

namespace content::art {

using eng::Mesh;
using eng::Quaternion;
using eng::Vector3;

eng::MeshRenderer& AddRenderer(eng::GameObject& go, Mesh mesh, std::vector<eng::Material> materials) {
  return go.AddComponent<eng::MeshRenderer>(Mesh::Share(std::move(mesh)), std::move(materials));
}

eng::GameObject& AddNode(eng::Transform& parent, const std::string& name, Vector3 localPosition) {
  eng::GameObject& go = eng::GameObject::Create(name, parent);
  // The layer is read from the parent at this moment, so the parent's own layer has to be set
  // before children are added.
  go.SetLayer(parent.gameObject().layer());
  go.transform().SetLocalPosition(localPosition);
  return go;
}

eng::GameObject& AddVisual(eng::Transform& parent, const std::string& name, Mesh mesh,
                           std::vector<eng::Material> materials, Vector3 localPosition, Quaternion localRotation) {
  eng::GameObject& go = eng::GameObject::Create(name, parent);
  go.SetLayer(parent.gameObject().layer());
  go.transform().SetLocalPosition(localPosition);
  go.transform().SetLocalRotation(localRotation);
  AddRenderer(go, std::move(mesh), std::move(materials));
  return go;
}

Mesh HeadMesh(float r) {
  Mesh m;
  // The skull is 8% taller than it is wide, so its top lies at 1.08r; hair that covers it has to
  // reach higher.
  m.Append(Mesh::Sphere(r, 12, 8), Vector3{}, {}, {1, 1.08f, 1}, 0);
  // Eyes and a smile on the front (+z), pressed slightly into the face.
  const Mesh eye = Mesh::Sphere(r * 0.13f, 6, 4);
  m.Append(eye, Vector3{-r * 0.36f, r * 0.18f, r * 0.9f}, {}, Vector3::One(), 1);
  m.Append(eye, Vector3{r * 0.36f, r * 0.18f, r * 0.9f}, {}, Vector3::One(), 1);
  m.Append(Mesh::Box({r * 0.5f, r * 0.08f, r * 0.1f}), Vector3{0, -r * 0.35f, r * 0.9f}, {}, Vector3::One(), 1);
  // Ears.
  const Mesh ear = Mesh::Sphere(r * 0.2f, 6, 4);
  m.Append(ear, Vector3{-r * 0.98f, 0, 0}, {}, {0.5f, 1, 1}, 0);
  m.Append(ear, Vector3{r * 0.98f, 0, 0}, {}, {0.5f, 1, 1}, 0);
  return m;
}

Mesh TorsoMesh(Vector3 size) {
  Mesh m;
  // Wider at the shoulders than at the waist.
  m.Append(Mesh::Cylinder(size.x * 0.42f, size.y * 0.8f, 10, size.x * 0.5f), Vector3{0, -size.y * 0.08f, 0}, {},
           {1, 1, size.z / size.x * 1.1f}, 0);
  const Mesh shoulder = Mesh::Sphere(size.z * 0.42f, 8, 6);
  m.Append(shoulder, Vector3{-size.x * 0.48f, size.y * 0.3f, 0}, {}, Vector3::One(), 0);
  m.Append(shoulder, Vector3{size.x * 0.48f, size.y * 0.3f, 0}, {}, Vector3::One(), 0);
  // The neck starts at 0.25 of the height, inside the chest that ends at 0.32, so no gap shows
  // between them.
  m.Append(Mesh::Cylinder(size.x * 0.14f, size.y * 0.5f, 8), Vector3{0, size.y * 0.5f, 0}, {}, Vector3::One(), 1);
  return m;
}

Mesh HipsMesh(Vector3 size) {
  Mesh m;
  m.Append(Mesh::Box(size), Vector3{}, {}, Vector3::One(), 0);
  // The belt is 2% wider and deeper than the hips, which keeps its sides from coinciding with
  // theirs and flickering.
  m.Append(Mesh::Box({size.x * 1.02f, size.y * 0.2f, size.z * 1.02f}), Vector3{0, size.y * 0.45f, 0}, {},
           Vector3::One(), 1);
  return m;
}

Mesh ArmMesh(float length, float radius, float top) {
  Mesh m;
  const float sleeve = length * 0.86f;
  m.Append(Mesh::Capsule(radius, sleeve, 8, 2), Vector3{0, top - sleeve * 0.5f, 0}, {}, Vector3::One(), 0);
  // The hand overlaps the cuff to hide the joint. With length 0.6, radius 0.06 and top 0 the
  // sleeve is placed to end at -0.516, while the hand spans -0.4575 to -0.6225, slightly past the
  // nominal length.
  m.Append(Mesh::Sphere(radius * 1.25f, 8, 6), Vector3{0, top - length + radius, 0}, {}, {1, 1.1f, 1}, 1);
  return m;
}

Mesh LegMesh(float length, float radius, float top) {
  Mesh m;
  const float shoe = radius * 1.2f;
  // The trouser takes what the shoe leaves, so the sole stays exactly at top - length whatever the
  // radius: length 0.85 and radius 0.075 give a 0.09 shoe and a 0.76 trouser leg.
  const float trouser = length - shoe;
  m.Append(Mesh::Capsule(radius * 1.1f, trouser, 8, 2), Vector3{0, top - trouser * 0.5f, 0}, {}, Vector3::One(), 0);
  m.Append(Mesh::Box({radius * 2.2f, shoe, radius * 3.6f}), Vector3{0, top - length + shoe * 0.5f, radius * 0.7f}, {},
           Vector3::One(), 1);
  return m;
}

Mesh SkirtMesh(float topRadius, float bottomRadius, float length) {
  Mesh m;
  // Cylinder takes the bottom radius first and the top radius last, the reverse of this function's
  // own order.
  m.Append(Mesh::Cylinder(bottomRadius, length, 12, topRadius), Vector3{0, -length * 0.5f, 0}, {}, Vector3::One(), 0);
  return m;
}

Mesh HairMesh(HairStyle style, float r, Vector3 c) {
  Mesh m;
  switch (style) {
    case HairStyle::Bald: return m;
    case HairStyle::Short:
      // Flattened to 0.8 but raised by 0.22r, the cap peaks at 1.084r, barely above the skull's
      // 1.08r. Lowering or flattening it further would let the scalp show through.
      m.Append(Mesh::Sphere(r * 1.08f, 12, 6), c + Vector3{0, r * 0.22f, -r * 0.08f}, {}, {1, 0.8f, 1.02f}, 0);
      break;
    case HairStyle::Spiky: {
      m.Append(Mesh::Sphere(r * 1.05f, 10, 6), c + Vector3{0, r * 0.25f, -r * 0.05f}, {}, {1, 0.75f, 1}, 0);
      // A top radius of 0 makes the cylinder a cone.
      const Mesh spike = Mesh::Cylinder(r * 0.28f, r * 0.6f, 6, 0);
      for (int i = 0; i < 5; ++i) {
        const float a = -40.f + 20.f * static_cast<float>(i);
        // Five spikes fan out from -40 to 40 degrees in steps of 20, all leaning back by 25. The
        // same rotation places and turns each one, so it points straight away from the head's
        // centre with its base sunk in the hair.
        const Quaternion tilt = Quaternion::Euler(-25, 0, a);
        m.Append(spike, c + tilt * Vector3{0, r * 0.95f, 0}, tilt, Vector3::One(), 0);
      }
      break;
    }
    case HairStyle::Long:
      m.Append(Mesh::Sphere(r * 1.1f, 12, 6), c + Vector3{0, r * 0.18f, -r * 0.06f}, {}, {1, 0.85f, 1.04f}, 0);
      // A slab behind the head, from 0.5r above its centre to 1.9r below.
      m.Append(Mesh::Box({r * 2.0f, r * 2.4f, r * 0.7f}), c + Vector3{0, -r * 0.7f, -r * 0.7f}, {}, Vector3::One(), 0);
      break;
    case HairStyle::Ponytail:
      m.Append(Mesh::Sphere(r * 1.08f, 12, 6), c + Vector3{0, r * 0.2f, -r * 0.06f}, {}, {1, 0.82f, 1.03f}, 0);
      // The pitch tips the upper end towards the head and swings the lower end out behind.
      m.Append(Mesh::Capsule(r * 0.32f, r * 1.8f, 8, 2), c + Vector3{0, -r * 0.3f, -r * 1.15f},
               Quaternion::Euler(20, 0, 0), Vector3::One(), 0);
      break;
    case HairStyle::Bob:
      m.Append(Mesh::Sphere(r * 1.15f, 12, 8), c + Vector3{0, r * 0.08f, -r * 0.12f}, {}, {1.02f, 1.0f, 1.02f}, 0);
      break;
  }
  return m;
}

Mesh HatMesh(HatStyle style, float r, Vector3 c) {
  Mesh m;
  switch (style) {
    case HatStyle::Cap:
    case HatStyle::Press:
      m.Append(Mesh::Sphere(r * 1.1f, 12, 6), c + Vector3{0, r * 0.35f, 0}, {}, {1, 0.7f, 1}, 0);
      m.Append(Mesh::Box({r * 1.5f, r * 0.08f, r * 0.9f}), c + Vector3{0, r * 0.42f, r * 1.2f}, {}, Vector3::One(), 1);
      // The card sits just in front of the crown, whose surface at this height is near 0.98r; the
      // card's back is at 0.99r.
      if (style == HatStyle::Press)
        m.Append(Mesh::Box({r * 0.7f, r * 0.35f, r * 0.06f}), c + Vector3{0, r * 0.7f, r * 1.02f}, {}, Vector3::One(),
                 1);
      break;
    case HatStyle::Beanie:
      m.Append(Mesh::Sphere(r * 1.12f, 12, 6), c + Vector3{0, r * 0.4f, 0}, {}, {1, 0.85f, 1}, 0);
      // The bobble is centred near the crown's peak at about 1.35r, so it looks half sunk into the
      // wool.
      m.Append(Mesh::Sphere(r * 0.3f, 6, 4), c + Vector3{0, r * 1.38f, 0}, {}, Vector3::One(), 1);
      break;
    case HatStyle::Helmet:
      m.Append(Mesh::Sphere(r * 1.18f, 12, 6), c + Vector3{0, r * 0.35f, 0}, {}, {1, 0.8f, 1.05f}, 0);
      // The brim is part 0 like the shell; part 1 is the ridge along the top.
      m.Append(Mesh::Cylinder(r * 1.4f, r * 0.08f, 12), c + Vector3{0, r * 0.3f, r * 0.05f}, {}, Vector3::One(), 0);
      m.Append(Mesh::Box({r * 0.22f, r * 0.15f, r * 2.3f}), c + Vector3{0, r * 1.25f, 0}, {}, Vector3::One(), 1);
      break;
    case HatStyle::Police:
      m.Append(Mesh::Cylinder(r * 1.18f, r * 0.5f, 12, r * 1.3f), c + Vector3{0, r * 0.7f, 0}, {}, Vector3::One(), 0);
      m.Append(Mesh::Cylinder(r * 1.05f, r * 0.12f, 12), c + Vector3{0, r * 0.45f, 0}, {}, Vector3::One(), 1);
      m.Append(Mesh::Box({r * 1.3f, r * 0.06f, r * 0.7f}), c + Vector3{0, r * 0.42f, r * 1.1f}, {}, Vector3::One(), 1);
      // The badge is a part 2, which this style alone has, so its material list needs a third
      // entry.
      m.Append(Mesh::Box({r * 0.3f, r * 0.3f, r * 0.06f}), c + Vector3{0, r * 0.78f, r * 1.22f}, {}, Vector3::One(), 2);
      break;
  }
  return m;
}

// Gives one material for each part number HatMesh uses for the style. The crown colour is ignored
// for Police and Helmet, which have fixed colours; a Cap uses it for the peak as well.
std::vector<eng::Material> HatMaterials(HatStyle style, eng::Color crown) {
  using namespace palette;
  switch (style) {
    case HatStyle::Police: return {Shiny(kPoliceBlue, 0.2f), Shiny(kShoes, 0.5f), Shiny(kBadgeGold, 0.8f)};
    case HatStyle::Helmet: return {Shiny(kHiVisYellow, 0.5f), Shiny(kHiVisYellow, 0.5f)};
    case HatStyle::Beanie: return {eng::Material(crown), eng::Material(kWhite)};
    case HatStyle::Press: return {eng::Material(crown), eng::Material(kWhite)};
    case HatStyle::Cap: break;
  }
  return {eng::Material(crown), eng::Material(crown)};
}

namespace {
// A renderer of what `make` builds, with a coarser build of the same parts for when the limb is
// small on the screen (none when the coarse build saves nothing: boxes stay boxes).
template <class Make>
void AddDetailedRenderer(eng::GameObject& go, Make make, std::vector<eng::Material> materials) {
  // `make` runs twice, so it must yield the same parts in the same order both times: the coarse
  // mesh is handed over without materials of its own.
  eng::MeshRenderer& r = AddRenderer(go, make(), std::move(materials));
  Mesh coarse;
  {
    // The scope object lives only in this inner block, so coarse building ends before any other
    // mesh is made.
    const Mesh::CoarseScope scope;
    coarse = make();
  }
  if (coarse.triangleCount() < r.mesh()->triangleCount()) r.SetCoarseMesh(Mesh::Share(std::move(coarse)));
}
}  // namespace

// Null limbs are skipped, so a partial figure can be dressed. The proportions are multiplied by
// the scale here, so callers pass them unscaled.
void DressFigure(const FigureBones& b, const FigureLook& look) {
  using namespace palette;
  const float s = b.scale;
  const eng::Material skin(look.skin);
  const eng::Material top(look.top);
  const eng::Material bottom(look.bottom);
  const eng::Material shoes = Shiny(look.shoes, 0.3f);
  // Hips are boxes only, which a coarse build would not reduce, hence the plain renderer. The belt
  // takes the palette's shoe colour, not the look's.
  if (b.hips) AddRenderer(*b.hips, HipsMesh(b.hipsSize * s), {bottom, Shiny(kShoes, 0.3f)});
  if (b.spine) AddDetailedRenderer(*b.spine, [&] { return TorsoMesh(b.torsoSize * s); }, {top, skin});
  if (b.head)
    AddDetailedRenderer(*b.head, [&] { return HeadMesh(b.headRadius * s); }, {skin, eng::Material(kHairBlack)});
  // The arm mesh is symmetric from left to right, so both sides use the same build without
  // mirroring.
  for (eng::GameObject* arm : {b.armL, b.armR})
    if (arm) AddDetailedRenderer(*arm, [&] { return ArmMesh(b.armLength * s, 0.06f * s, b.armTop * s); }, {top, skin});
  for (eng::GameObject* leg : {b.legL, b.legR})
    if (leg)
      AddDetailedRenderer(*leg, [&] { return LegMesh(b.legLength * s, 0.075f * s, b.legTop * s); }, {bottom, shoes});
}

// Sizes are fixed, with no scale parameter, and the lens looks along +z.
Mesh CameraMesh() {
  Mesh m;
  m.Append(Mesh::Box({0.16f, 0.16f, 0.3f}), Vector3{}, {}, Vector3::One(), 0);
  m.Append(Mesh::Box({0.05f, 0.06f, 0.2f}), Vector3{0, 0.11f, -0.02f}, {}, Vector3::One(), 0);
  // Cylinders stand along y, so a quarter turn about x lays the barrel and its glass along the
  // view direction.
  m.Append(Mesh::Cylinder(0.06f, 0.12f, 10), Vector3{0, 0, 0.2f}, Quaternion::Euler(90, 0, 0), Vector3::One(), 0);
  m.Append(Mesh::Cylinder(0.05f, 0.02f, 10), Vector3{0, 0, 0.265f}, Quaternion::Euler(90, 0, 0), Vector3::One(), 1);
  m.Append(Mesh::Sphere(0.018f, 6, 4), Vector3{0.05f, 0.06f, 0.15f}, {}, Vector3::One(), 2);
  return m;
}

}  // namespace content::art
