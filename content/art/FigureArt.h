#pragma once
// Low-poly body parts and the helpers that hang them on template objects. A limb mesh is built
// in its limb object's own space: `top` is the height of its joint above the object's origin (0
// for a limb that hangs from its origin), so posing the object about its joint moves the whole
// part. Hair and hats are built around the head's centre given from the variant's own origin.
#include <string>
#include <vector>

#include "eng/core/GameObject.h"
#include "eng/core/Math.h"
#include "eng/render/Material.h"
#include "eng/render/Mesh.h"

namespace eng {
class MeshRenderer;
}

namespace content::art {

// What a figure wears.
struct FigureLook {
  eng::Color skin;
  eng::Color top;     // shirt, jacket, dress
  eng::Color bottom;  // trousers or skirt
  eng::Color shoes;
  eng::Color hair;
};

// Puts a renderer of `mesh` on `go` (its part i drawn with materials[i]).
eng::MeshRenderer& AddRenderer(eng::GameObject& go, eng::Mesh mesh, std::vector<eng::Material> materials);
// A new child of `parent` on the parent's layer that only draws: no collider, no body.
eng::GameObject& AddVisual(eng::Transform& parent, const std::string& name, eng::Mesh mesh,
                           std::vector<eng::Material> materials, eng::Vector3 localPosition = {},
                           eng::Quaternion localRotation = {});

// A new empty child of `parent` on the parent's layer (a joint for limbs that only draw).
eng::GameObject& AddNode(eng::Transform& parent, const std::string& name, eng::Vector3 localPosition = {});

// Part 0 skin, part 1 eyes and mouth.
eng::Mesh HeadMesh(float radius);
// Part 0 the top (a tapered chest with shoulders), part 1 the neck (skin).
eng::Mesh TorsoMesh(eng::Vector3 size);
// Part 0 the bottom (hips and belt line).
eng::Mesh HipsMesh(eng::Vector3 size);
// Hangs down from y = top: part 0 sleeve, part 1 hand.
eng::Mesh ArmMesh(float length, float radius, float top = 0);
// Hangs down from y = top: part 0 trouser leg, part 1 shoe (pointing along +z).
eng::Mesh LegMesh(float length, float radius, float top = 0);
// A flared skirt hanging from y = 0 (part 0).
eng::Mesh SkirtMesh(float topRadius, float bottomRadius, float length);

enum class HairStyle { Short, Spiky, Long, Bald, Ponytail, Bob };
// Empty for Bald. Part 0.
eng::Mesh HairMesh(HairStyle style, float headRadius, eng::Vector3 headCentre);

enum class HatStyle { Cap, Beanie, Helmet, Police, Press };
// Part 0 the crown, part 1 the brim or badge.
eng::Mesh HatMesh(HatStyle style, float headRadius, eng::Vector3 headCentre);
std::vector<eng::Material> HatMaterials(HatStyle style, eng::Color crown);

// The limb objects of a figure (any may be null) and its proportions at scale 1.
struct FigureBones {
  eng::GameObject* hips = nullptr;
  eng::GameObject* spine = nullptr;
  eng::GameObject* head = nullptr;
  eng::GameObject* armL = nullptr;
  eng::GameObject* armR = nullptr;
  eng::GameObject* legL = nullptr;
  eng::GameObject* legR = nullptr;
  float scale = 1;
  eng::Vector3 hipsSize{0.34f, 0.2f, 0.22f};
  eng::Vector3 torsoSize{0.38f, 0.4f, 0.24f};
  float headRadius = 0.13f;
  float armLength = 0.6f, armTop = 0;  // the joint's height above the arm object's origin
  float legLength = 0.85f, legTop = 0;
};
// Puts skin, clothes and shoes on each limb object.
void DressFigure(const FigureBones& bones, const FigureLook& look);

// A hand-held camera: part 0 body, part 1 lens glass, part 2 the red recording lamp.
eng::Mesh CameraMesh();

}  // namespace content::art
