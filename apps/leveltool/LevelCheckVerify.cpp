// The headless build of a level: it is requested like any level, its navigation mesh is baked,
// and then it is checked for what makes a level unplayable.
#include <algorithm>
#include <cmath>
#include <limits>

#include "apps/leveltool/LevelCheckDetail.h"
#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"
#include "eng/core/Log.h"
#include "eng/navigation/NavigationSystem.h"
#include "eng/physics/Physics.h"
#include "eng/render/Camera.h"
#include "game/camera/CameraManager.h"
#include "game/characters/AICharacterControl.h"
#include "game/characters/CameraManControl.h"
#include "game/characters/GirlCharacter.h"
#include "game/characters/PlayerControl.h"
#include "game/flow/EventBroker.h"
#include "game/flow/GamePlayManager.h"
#include "game/level/LevelManager.h"
#include "game/level/ObjectDictionary.h"
#include "game/level/TrackPiece.h"
#include "game/level/TrackProps.h"
#include "game/props/EscapeHelicopter.h"

namespace game {
namespace {

using eng::Vector3;
using levelcheck::EntryLabel;
using levelcheck::Horizontal;
using levelcheck::Metres;
using levelcheck::Point;
using levelcheck::Quoted;
using levelcheck::WorldShape;

void Note(VerifyReport& report, FindingLevel level, std::string what) {
  report.findings.push_back(levelcheck::MakeFinding(level, std::move(what)));
}

// ---- a built level's entries ----------------------------------------------------------------

enum class Role { Track, Prop, Crowd, CameraMan, Girl, Player };

bool IsChaser(Role r) { return r == Role::Crowd || r == Role::CameraMan; }

struct Placed {
  std::string label;
  Role role = Role::Track;
  PropKind propKind = PropKind::Static;
  eng::GameObject* root = nullptr;
  Vector3 start;
  std::vector<WorldShape> solids;
};

template <class T>
eng::GameObject* ObjectOf(const eng::Ref<T>& ref) {
  return ref ? &ref->gameObject() : nullptr;
}

// The builder leaves out entries whose template is unknown, so the k-th built copy is the k-th
// entry with a known template.
std::vector<Placed> PlacedEntries(const LevelDefinition& def, const LevelManager& level, const CatalogueFacts& facts) {
  std::vector<Placed> out;
  auto add = [&](std::string label, Role role, eng::GameObject* go, PropKind kind = PropKind::Static) {
    if (!go) return;
    Placed p;
    p.label = std::move(label);
    p.role = role;
    p.propKind = kind;
    p.root = go;
    p.start = go->transform().position();
    p.solids = levelcheck::SolidShapes(*go);
    out.push_back(std::move(p));
  };
  std::size_t k = 0;
  for (std::size_t i = 0; i < def.trackPieces.size(); ++i)
    if (facts.tracks.count(def.trackPieces[i].trackID.value_or("")) && k < level.trackPieceList.size())
      add(EntryLabel("TrackPiece", i, def.trackPieces[i].trackID), Role::Track, ObjectOf(level.trackPieceList[k++]));
  k = 0;
  for (std::size_t i = 0; i < def.trackProps.size(); ++i) {
    auto kind = facts.props.find(def.trackProps[i].propId.value_or(""));
    if (kind == facts.props.end() || k >= level.trackPropList.size()) continue;
    add(EntryLabel("TrackProp", i, def.trackProps[i].propId), Role::Prop, ObjectOf(level.trackPropList[k++]),
        kind->second);
  }
  k = 0;
  for (std::size_t i = 0; i < def.aiChars.size(); ++i)
    if (facts.crowd.count(def.aiChars[i].aiID.value_or("")) && k < level.aiList.size())
      add(EntryLabel("AiChar", i, def.aiChars[i].aiID) + " (" + levelcheck::CrowdRole(def.aiChars[i]) + ")",
          Role::Crowd, ObjectOf(level.aiList[k++]));
  k = 0;
  for (std::size_t i = 0; i < def.camChars.size(); ++i)
    if (facts.cameraMen.count(def.camChars[i].camID.value_or("")) && k < level.camList.size())
      add(EntryLabel("CamChar", i, def.camChars[i].camID) + " (camera man)", Role::CameraMan,
          ObjectOf(level.camList[k++]));
  add("GirlChar " + Quoted(def.girlChar.girlId.value_or("")), Role::Girl, ObjectOf(level.girlControl));
  add("PlayerChar " + Quoted(def.playerChar.playerId.value_or("")), Role::Player, ObjectOf(level.playerControl));
  return out;
}

// The builder places one player and one carried character.
const Placed* EntryOf(const std::vector<Placed>& placed, Role role) {
  const Placed* found = nullptr;
  for (const Placed& p : placed)
    if (p.role == role) found = &p;
  return found;
}

// The zone a runner steps into to escape: the helicopter's narrowest trigger apart from the
// approach zone that starts the lift-off.
std::optional<WorldShape> BoardingZone(const EscapeHelicopter& heli) {
  std::optional<WorldShape> best;
  float bestArea = std::numeric_limits<float>::infinity();
  for (eng::Collider* c : heli.gameObject().GetComponentsInChildren<eng::Collider>()) {
    if (!c->isTrigger() || c == heli.initCollider.get()) continue;
    std::optional<WorldShape> s = levelcheck::ShapeOf(*c);
    if (!s) continue;
    const Vector3 ext = s->box ? levelcheck::AxisAlignedHalf(*s) : Vector3{s->radius, 0, s->radius};
    if (ext.x * ext.z < bestArea) {
      bestArea = ext.x * ext.z;
      best = s;
    }
  }
  return best;
}

// ---- the checks of the start positions ------------------------------------------------------

void CheckStartsInside(const std::vector<Placed>& placed, VerifyReport& report) {
  // Chasers first: of a chaser and a prop that overlap, the chaser is the one standing inside.
  std::vector<std::size_t> subjects;
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < placed.size(); ++i)
      if (pass == 0 ? IsChaser(placed[i].role) : placed[i].role == Role::Prop) subjects.push_back(i);
  int inside = 0;
  for (std::size_t k = 0; k < subjects.size(); ++k) {
    const Placed& subject = placed[subjects[k]];
    const auto taken = subjects.begin() + static_cast<std::ptrdiff_t>(k) + 1;
    for (std::size_t o = 0; o < placed.size(); ++o) {
      // Each pair once: a subject is only set against those not yet taken as subjects.
      if (std::find(subjects.begin(), taken, o) != taken) continue;
      const Placed& other = placed[o];
      float deepest = 0;
      for (const WorldShape& a : subject.solids)
        for (const WorldShape& b : other.solids) deepest = std::max(deepest, levelcheck::Penetration(a, b));
      if (deepest > LevelCheck::kInsideTolerance) {
        ++inside;
        Note(report, FindingLevel::Failure,
             subject.label + " starts inside " + other.label + " (" + Metres(deepest) + " deep)");
      }
    }
  }
  if (inside == 0) Note(report, FindingLevel::Note, "no chaser or prop starts inside another collider");
}

// Each chaser's start, with the narrowest gap it leaves beside a static crash prop next to it.
void AddChasers(const std::vector<Placed>& placed, const Placed* player, VerifyReport& report) {
  for (const Placed& chaser : placed) {
    if (!IsChaser(chaser.role) || chaser.solids.empty()) continue;
    ChaserStart start;
    start.who = chaser.label;
    start.position = chaser.start;
    const WorldShape& body = chaser.solids.front();
    const Vector3 axis = body.box ? body.center : body.a;
    for (const Placed& prop : placed) {
      if (prop.role != Role::Prop || prop.propKind != PropKind::Static) continue;
      for (const WorldShape& block : levelcheck::SolidShapes(*prop.root, PlayerControl::kCrashLayer)) {
        if (block.maxY < body.minY || block.minY > body.maxY) continue;  // above the head or below the feet
        const float gap = levelcheck::GroundDistance(axis, block) - (body.box ? 0.f : body.radius);
        if (gap < LevelCheck::kNextToDistance && (!start.gapToStaticProp || gap < *start.gapToStaticProp)) {
          start.gapToStaticProp = gap;
          start.gapProp = prop.label;
        }
      }
    }
    if (start.gapToStaticProp && *start.gapToStaticProp < LevelCheck::kNarrowGap) {
      Note(report, FindingLevel::Warning,
           chaser.label + " leaves only " + Metres(std::max(0.f, *start.gapToStaticProp)) + " beside " + start.gapProp +
               " (a runner needs " + Metres(LevelCheck::kNarrowGap) + ")");
    }
    if (player) start.straightDistance = Horizontal(chaser.start, player->start);
    report.chasers.push_back(start);
  }
}

void NoteGameLog(const eng::LogCapture& log, VerifyReport& report) {
  for (const eng::LogRecord& r : log.Records()) {
    if (r.text.rfind("Unknown ", 0) == 0)
      Note(report, FindingLevel::Failure,
           "the game has no template for \"" + r.text.substr(8) + "\": the entry is left out");
    else if (r.level != eng::LogLevel::Info)
      Note(report, r.level == eng::LogLevel::Error ? FindingLevel::Failure : FindingLevel::Warning,
           "the game logged: " + r.text);
  }
}

// ---- the checks over the baked mesh ---------------------------------------------------------

struct Course {
  const Placed* player = nullptr;
  const Placed* girl = nullptr;
  std::optional<Vector3> heliAt;
  std::optional<WorldShape> boarding;
};

// How far the mesh begins from `at`, seen from above, when it is near at all.
std::optional<float> MeshOffset(const eng::NavMesh& mesh, Vector3 at) {
  std::optional<Vector3> nearest = mesh.FindNearest(at, {3, 2, 3});
  return nearest ? std::optional<float>(Horizontal(*nearest, at)) : std::nullopt;
}

bool CheckOnMesh(const eng::NavMesh& mesh, const std::string& what, Vector3 at, VerifyReport& report) {
  const std::optional<float> off = MeshOffset(mesh, at);
  if (off && *off <= LevelCheck::kOnMeshTolerance) {
    Note(report, FindingLevel::Note, what + " at " + Point(at) + " is on the mesh");
    return true;
  }
  Note(report, FindingLevel::Failure,
       what + " at " + Point(at) + " is off the mesh" +
           (off ? " (the mesh begins " + Metres(*off) + " away)" : std::string()));
  return false;
}

std::optional<float> CheckPath(const eng::NavMesh& mesh, const std::string& from, Vector3 a, const std::string& to,
                               Vector3 b, VerifyReport& report) {
  eng::NavPath p = mesh.FindPath(a, b);
  if (p.status == eng::NavPathStatus::Complete) {
    Note(report, FindingLevel::Note, "path from " + from + " to " + to + ": " + Metres(p.Length()));
    return p.Length();
  }
  std::string why = "no path from " + from + " to " + to;
  if (p.status == eng::NavPathStatus::Partial && !p.corners.empty())
    why += ": the way ends " + Metres(Horizontal(p.corners.back(), b)) + " short, at " + Point(p.corners.back());
  Note(report, FindingLevel::Failure, why);
  return std::nullopt;
}

// Where the runner reaches the helicopter pad over the mesh, when he does.
std::optional<Vector3> CheckPad(const eng::NavMesh& mesh, Vector3 pad, const std::optional<WorldShape>& boarding,
                                VerifyReport& report) {
  // The runner escapes by stepping into the boarding zone, so the pad is on the mesh when the
  // mesh reaches into that zone; the ground right under the cabin matters to those who walk up
  // to him afterwards.
  std::optional<Vector3> padReached;
  const Vector3 reach = boarding ? levelcheck::AxisAlignedHalf(*boarding) : Vector3{};
  std::optional<Vector3> nearest = mesh.FindNearest(pad, {reach.x + 3, 2, reach.z + 3});
  const float off = !nearest   ? std::numeric_limits<float>::infinity()
                    : boarding ? levelcheck::GroundDistance(*nearest, *boarding)
                               : Horizontal(*nearest, pad);
  if (off <= LevelCheck::kOnMeshTolerance) {
    padReached = nearest;
    Note(report, FindingLevel::Note,
         "the helicopter pad at " + Point(pad) + " is on the mesh" +
             (boarding ? " (the mesh reaches its boarding zone)" : ""));
  } else {
    Note(report, FindingLevel::Failure,
         "the helicopter pad at " + Point(pad) + " is off the mesh" +
             (nearest ? " (the mesh ends " + Metres(off) + " short of it)" : std::string()));
  }
  const std::optional<float> under = MeshOffset(mesh, pad);
  if (padReached && (!under || *under > LevelCheck::kOnMeshTolerance)) {
    Note(report, FindingLevel::Warning,
         "the ground right under the helicopter is off the mesh" +
             (under ? " (it begins " + Metres(*under) + " away)" : std::string()) +
             ": chasers and camera men cannot walk to where the player escapes");
  }
  return padReached;
}

void CheckCourse(const eng::NavMesh& mesh, const Course& course, VerifyReport& report) {
  std::optional<Vector3> pad;
  if (course.heliAt) {
    // The ground under the cabin: the first static surface a ray down from it meets.
    for (const eng::RaycastHit& hit : eng::Physics::RaycastAll(*course.heliAt, {0, -1, 0}, 50.f))
      if (!hit.rigidbody) {
        pad = hit.point;
        break;
      }
    if (!pad) Note(report, FindingLevel::Failure, "there is nothing under the helicopter to stand on");
  }
  const Placed* player = course.player;
  const Placed* girl = course.girl;
  const bool startOk = player && CheckOnMesh(mesh, "the player's start", player->start, report);
  const bool girlOk = girl && CheckOnMesh(mesh, "the carried character", girl->start, report);
  const std::optional<Vector3> padReached = pad ? CheckPad(mesh, *pad, course.boarding, report) : std::nullopt;
  if (startOk && girlOk)
    report.startToGirl =
        CheckPath(mesh, "the player's start", player->start, "the carried character", girl->start, report);
  if (girlOk && padReached)
    report.girlToPad = CheckPath(mesh, "the carried character", girl->start, "the helicopter pad", *padReached, report);
  if (report.startToGirl && report.girlToPad)
    Note(report, FindingLevel::Note,
         "the run is " + Metres(*report.startToGirl + *report.girlToPad) + " over the mesh");

  if (player) {
    for (ChaserStart& c : report.chasers) {
      eng::NavPath p = mesh.FindPath(player->start, c.position);
      if (p.status == eng::NavPathStatus::Complete) c.pathDistance = p.Length();
    }
  }
}

// ---- the win's view -------------------------------------------------------------------------

// Along a runner's straight line, how far he goes before his body (a circle of `radius` seen
// from above) touches `zone`; absent when it never does within `length`.
std::optional<float> FirstTouch(Vector3 from, Vector3 dir, float length, float radius, const WorldShape& zone) {
  for (float s = 0; s <= length; s += 0.02f)
    if (levelcheck::GroundDistance(from + dir * s, zone) <= radius) return s;
  return std::nullopt;
}

// The escape view played with the game's own camera and helicopter: a runner carrying her comes
// from her place straight at the helicopter (down its middle and off to either side of the
// boarding zone), at full pace, at half pace and late enough for the lift-off to be over; the
// camera must stay clear of every part of the helicopter by more than its near distance on every
// frame until the helicopter has stopped rising.
void CheckEscapeView(eng::Engine& engine, EscapeHelicopter& heli, const Course& course, VerifyReport& report) {
  CameraManager* cam = CameraManager::Instance();
  const std::optional<WorldShape> approach = heli.initCollider ? levelcheck::ShapeOf(*heli.initCollider) : std::nullopt;
  if (!cam || !course.boarding || !approach || !course.girl || !course.player) return;
  eng::Camera* view = cam->gameObject().GetComponent<eng::Camera>();
  const float nearDistance = view ? view->nearClipPlane() : 0.3f;
  const float radius = course.player->solids.empty() ? 0.3f : course.player->solids.front().radius;
  const Vector3 heliStart = heli.transform().position();
  Vector3 dir = heliStart - course.girl->start;
  dir.y = 0;
  dir = dir.SqrMagnitude() > 1e-6f ? dir.Normalized() : Vector3{0, 0, 1};
  const Vector3 side{dir.z, 0, -dir.x};
  const float across = std::fabs(Vector3::Dot(levelcheck::AxisAlignedHalf(*course.boarding), side));
  float ground = 0;
  for (const eng::RaycastHit& hit : eng::Physics::RaycastAll(heliStart, {0, -1, 0}, 50.f))
    if (!hit.rigidbody) {
      ground = hit.point.y;
      break;
    }

  struct Worst {
    float clearance = std::numeric_limits<float>::infinity();
    int frame = 0;
    Vector3 entry;
    float pace = 0, height = 0;
  } worst;
  const eng::Vector3 camPlace = cam->transform().position();
  const eng::Quaternion camTurn = cam->transform().rotation();
  for (float off : {-0.5f, 0.f, 0.5f}) {
    const Vector3 from = Vector3{heliStart.x, ground, heliStart.z} + side * (off * across) - dir * 30.f;
    const std::optional<float> intoApproach = FirstTouch(from, dir, 60, radius, *approach);
    const std::optional<float> intoBoarding = FirstTouch(from, dir, 60, radius, *course.boarding);
    if (!intoApproach || !intoBoarding) continue;
    const Vector3 entry = from + dir * *intoBoarding;
    for (float pace : {LevelCheck::kEscapePace, LevelCheck::kEscapePace / 2, 0.f}) {
      const float rise = EscapeHelicopter::kLiftHeight;
      const float lifted =
          pace > 0 ? std::min(rise, EscapeHelicopter::kLiftSpeed * (*intoBoarding - *intoApproach) / pace) : rise;
      heli.transform().SetPosition(heliStart + Vector3::Up() * lifted);
      if (lifted < rise) heli.StartCoroutine(heli.MoveToPos(heliStart + Vector3::Up() * rise));
      cam->transform().SetPosition(entry + cam->followOffset);
      cam->OnPlayerEscape(entry, heli.transform());
      for (int frame = 0, still = 0; frame < 600 && still < 30; ++frame) {
        engine.Frame();
        const float clear = heli.BodyClearance(cam->transform().position());
        if (clear < worst.clearance) worst = {clear, frame, entry, pace, heli.transform().position().y};
        still = heli.transform().position().y >= heliStart.y + rise - 0.01f ? still + 1 : 0;
      }
      heli.StopAllCoroutines();
      cam->ResetCamera();
      heli.transform().SetPosition(heliStart);
    }
  }
  cam->transform().SetPositionAndRotation(camPlace, camTurn);
  if (!std::isfinite(worst.clearance)) {
    Note(report, FindingLevel::Failure,
         "a runner coming from the carried character never reaches the boarding zone in a straight line");
    return;
  }
  const std::string how = worst.pace > 0 ? "at " + Metres(worst.pace, 1) + "/s" : std::string("after the lift-off");
  if (worst.clearance <= nearDistance) {
    Note(report, FindingLevel::Failure,
         "the escape view starts inside the helicopter: " + std::to_string(worst.frame) +
             " frames after a runner boards at " + Point(worst.entry) + " " + how + ", the camera is " +
             Metres(worst.clearance) + " from it (the helicopter at a height of " + Metres(worst.height) +
             "; the camera needs more than " + Metres(nearDistance) + ")");
  } else {
    Note(report, FindingLevel::Note, "the escape view stays " + Metres(worst.clearance) + " clear of the helicopter");
  }
}

}  // namespace

// ---- the booted game ----------------------------------------------------------------------------

LevelCheck::LevelCheck(GameStarter start) : start_(std::move(start)) {}

LevelCheck::~LevelCheck() {
  if (!engine_) return;
  engine_->Quit();
  engine_.reset();
  EventBroker::ClearAll();
}

bool LevelCheck::Boot() {
  if (engine_) return bootError_.empty();
  eng::EngineConfig config;  // headless: the virtual clock, one seed, every run the same
  engine_ = std::make_unique<eng::Engine>(config);
  eng::LogCapture log;
  start_(*engine_);
  auto ready = [] {
    LevelManager* level = LevelManager::Instance();
    return GamePlayManager::Instance() && level && level->isReady;
  };
  for (int i = 0; i < 900 && !ready(); ++i) engine_->Frame();
  ObjectDictionary* dictionary = ObjectDictionary::Instance();
  if (!ready() || !dictionary || GamePlayManager::Instance()->levelDefArray.empty()) {
    bootError_ = "the game did not boot to its first level";
    for (const eng::LogRecord& r : log.Records())
      if (r.level == eng::LogLevel::Error) bootError_ += "; " + r.text;
    return false;
  }
  facts_ = CatalogueFacts::FromDictionary(*dictionary);
  return true;
}

VerifyReport LevelCheck::Verify(const std::string& text, const std::string& file) {
  VerifyReport report;
  report.file = file;
  if (!Boot()) {
    Note(report, FindingLevel::Failure, bootError_);
    return report;
  }
  LevelDefinitionResult read = ParseLevelDefinition(text, file);
  if (!read) {
    Note(report, FindingLevel::Failure, read.error);
    return report;
  }
  const LevelDefinition& def = *read.definition;

  // The level goes in as the first level's definition and is requested like any level; the
  // shipped text is put back at once (the scene is built from the parsed request).
  GamePlayManager* gm = GamePlayManager::Instance();
  eng::Ref<LevelManager> previous(LevelManager::Instance());
  eng::LogCapture log;
  const std::string shipped = gm->levelDefArray[0];
  gm->levelDefArray[0] = text;
  const bool requested = gm->InitializeLevel(false, 0);
  gm->levelDefArray[0] = shipped;
  if (!requested) {
    Note(report, FindingLevel::Failure, "the game refused the level");
    return report;
  }
  eng::Ref<LevelManager> level;
  for (int i = 0; i < 10 && !level; ++i) {
    engine_->Frame();
    if (!previous && LevelManager::Instance()) level = eng::Ref<LevelManager>(LevelManager::Instance());
  }
  if (!level) {
    Note(report, FindingLevel::Failure, "the level scene was not built");
    return report;
  }

  // Start positions, taken before the first physics step and before the crowd is put on the mesh.
  const std::vector<Placed> placed = PlacedEntries(def, *level, facts_);
  CheckStartsInside(placed, report);
  Course course;
  course.player = EntryOf(placed, Role::Player);
  course.girl = EntryOf(placed, Role::Girl);
  AddChasers(placed, course.player, report);
  EscapeHelicopter* heli = level->propParent ? EscapeHelicopter::FindUnder(*level->propParent) : nullptr;
  if (heli) {
    course.heliAt = heli->transform().position();
    course.boarding = BoardingZone(*heli);
  }

  // The start-up routine bakes the mesh and puts everyone in place, as when the game loads it.
  for (int i = 0; i < 600 && level && !level->isReady; ++i) engine_->Frame();
  if (!level || !level->isReady) {
    Note(report, FindingLevel::Failure, "the level never reported ready");
    return report;
  }
  NoteGameLog(log, report);
  if (!course.player) Note(report, FindingLevel::Failure, "there is no player");
  if (!course.girl) Note(report, FindingLevel::Failure, "there is no carried character");
  if (!course.heliAt) Note(report, FindingLevel::Failure, "there is no helicopter");

  const eng::NavMesh& mesh = eng::NavigationSystem::Get().mesh();
  if (mesh.IsEmpty()) {
    Note(report, FindingLevel::Failure,
         "the navigation mesh is empty: nothing in the \"NavBaker\" box can be walked on");
    return report;
  }
  CheckCourse(mesh, course, report);
  if (heli && level) CheckEscapeView(*engine_, *heli, course, report);
  return report;
}

}  // namespace game
