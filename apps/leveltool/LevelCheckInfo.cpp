// The game's catalogue as the summary needs it, and the summary of a definition against it.
#include <algorithm>
#include <cmath>

#include "apps/leveltool/LevelCheckDetail.h"
#include "eng/core/GameObject.h"
#include "game/characters/AICharacterControl.h"
#include "game/characters/CameraManControl.h"
#include "game/characters/GirlCharacter.h"
#include "game/characters/PlayerControl.h"
#include "game/level/ObjectDictionary.h"
#include "game/level/TrackPiece.h"
#include "game/level/TrackProps.h"
#include "game/props/CraneProp.h"
#include "game/props/EscapeHelicopter.h"
#include "game/props/LiftBackTruckProp.h"
#include "game/props/TruckProp.h"

namespace game {

namespace levelcheck {

// The index is the zero-based position in the list, the same numbering the reading check puts in
// its own messages.
std::string EntryLabel(std::string_view list, std::size_t index, const std::optional<std::string>& id) {
  return std::string(list) + "[" + std::to_string(index) + "]" + (id ? " " + Quoted(*id) : std::string());
}

// Only behaviour 1 looks at the template id. A member with the police id and behaviour 0 is
// therefore a bystander, and so is one with a behaviour such as 2.
std::string CrowdRole(const CrowdEntry& e) {
  if (e.aiBehaviour == 1) return e.aiID.value_or("") == AICharacterControl::kPoliceId ? "police" : "follower";
  return "bystander";
}

}  // namespace levelcheck

using levelcheck::EntryLabel;
using levelcheck::MakeFinding;
using levelcheck::Quoted;

namespace {

// An absent id is never known, so callers can pass an optional member straight from the
// definition.
bool Knows(const std::set<std::string>& templates, const std::optional<std::string>& id) {
  return id && templates.count(*id);
}

}  // namespace

// ---- catalogue --------------------------------------------------------------------------------

CatalogueFacts CatalogueFacts::FromDictionary(const ObjectDictionary& dictionary) {
  // Empty slots in the dictionary's arrays are skipped throughout. Tracks and props go in with
  // emplace, so when two templates share an id the first one in the array keeps it.
  CatalogueFacts facts;
  for (const TrackPiece* piece : dictionary.trackArray) {
    if (!piece) continue;
    // The floor is the piece's widest collider seen from above, with the colliders whose tops are
    // level with it (a piece may lay its floor in slices); rails and end walls are narrow and high.
    const eng::Vector3 origin = piece->transform().position();
    // A piece without a box collider keeps this floor of 0 to 0: it is still a known template, but
    // covers no length of the course.
    TrackFloor floor;
    const std::vector<levelcheck::WorldShape> shapes = levelcheck::SolidShapes(piece->gameObject());
    const levelcheck::WorldShape* widest = nullptr;
    // Starting below zero lets even a box without area become the candidate; among boxes of equal
    // area the first one stays.
    float widestArea = -1;
    for (const levelcheck::WorldShape& s : shapes) {
      if (!s.box) continue;
      // These are half extents, so their product is a quarter of the footprint. That is enough,
      // because the areas are only compared with each other.
      const eng::Vector3 ext = levelcheck::AxisAlignedHalf(s);
      if (ext.x * ext.z <= widestArea) continue;
      widestArea = ext.x * ext.z;
      widest = &s;
    }
    if (widest) {
      const float top = widest->maxY;
      // Taking off the origin makes the span relative to the piece, so it can be added to any
      // entry's position. A box centred at z 25 with half length 20, on a piece standing at 5,
      // gives 0 to 40.
      floor.start = widest->center.z - levelcheck::AxisAlignedHalf(*widest).z - origin.z;
      floor.end = widest->center.z + levelcheck::AxisAlignedHalf(*widest).z - origin.z;
      // Boxes whose tops lie within 5 cm of the widest one's top stretch the span. A widest slice
      // from 10 to 30 and a level one from 0 to 10 together give 0 to 30.
      for (const levelcheck::WorldShape& s : shapes) {
        if (!s.box || std::fabs(s.maxY - top) > 0.05f) continue;
        const eng::Vector3 ext = levelcheck::AxisAlignedHalf(s);
        floor.start = std::min(floor.start, s.center.z - ext.z - origin.z);
        floor.end = std::max(floor.end, s.center.z + ext.z - origin.z);
      }
    }
    facts.tracks.emplace(piece->trackID, floor);
  }
  for (const TrackProps* prop : dictionary.propArray) {
    if (!prop) continue;
    const eng::GameObject& go = prop->gameObject();
    // The first matching component decides, in the order of this chain, and a prop with none of
    // them counts as static.
    PropKind kind = PropKind::Static;
    if (go.GetComponent<EscapeHelicopter>()) kind = PropKind::Helicopter;
    else if (go.GetComponent<TruckProp>()) kind = PropKind::Truck;
    else if (go.GetComponent<LiftBackTruckProp>()) kind = PropKind::LiftBackTruck;
    else if (go.GetComponent<CraneProp>()) kind = PropKind::Crane;
    facts.props.emplace(prop->propId, kind);
  }
  for (const AICharacterControl* c : dictionary.aiCharArray)
    if (c) facts.crowd.insert(c->aiID);
  for (const CameraManControl* c : dictionary.camCharArray)
    if (c) facts.cameraMen.insert(c->camID);
  for (const GirlCharacter* c : dictionary.girlCharArray)
    if (c) facts.girls.insert(c->girlId);
  for (const PlayerControl* c : dictionary.playerCharArray)
    if (c) facts.players.insert(c->playerId);
  return facts;
}

// ---- info -------------------------------------------------------------------------------------

LevelInfo SummariseLevel(const LevelDefinition& def, const CatalogueFacts& facts, const std::string& file) {
  LevelInfo info;
  info.file = file;
  info.levelId = def.levelID.value_or("");
  auto warn = [&](std::string text) { info.warnings.push_back(MakeFinding(FindingLevel::Warning, std::move(text))); };
  // Words both cases: an entry without an id "names no template", while one with an unfamiliar id
  // also tells which kind of template was looked for.
  auto unknown = [&](const std::string& label, const std::optional<std::string>& id, std::string_view kind) {
    warn(label + " names " + (id ? Quoted(*id) : "no template") +
         (id ? ", which is no " + std::string(kind) + " template" : "") + ": the game leaves it out");
  };

  // Counts the entries as written, including those with an unknown template. The crowd, camera men
  // and props below are counted only when their template is known.
  info.trackPieces = static_cast<int>(def.trackPieces.size());
  struct Span {
    float from, to;
    std::string label;
  };
  // The stretches of z covered by known pieces. An unknown piece adds none, so leaving it out can
  // also show up as a hole.
  std::vector<Span> spans;
  for (std::size_t i = 0; i < def.trackPieces.size(); ++i) {
    const TrackPieceEntry& e = def.trackPieces[i];
    auto it = facts.tracks.find(e.trackID.value_or(""));
    const std::string label = EntryLabel("TrackPiece", i, e.trackID);
    if (it == facts.tracks.end() || !e.trackID) {
      unknown(label, e.trackID, "track");
      continue;
    }
    spans.push_back({e.position.z + it->second.start, e.position.z + it->second.end, label});
  }
  // The definition may list its pieces in any order, but the sweep below finds holes only when the
  // spans come by rising start.
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
  if (!spans.empty()) {
    float reach = spans.front().to;
    std::string last = spans.front().label;
    // Keeps the farthest end so far rather than the previous piece's end, so a short piece lying
    // inside a longer one makes no false hole. Spans 0 to 40, 10 to 20 and 45 to 60 give one hole
    // of 5 m, between the first and the third. Gaps of up to 5 cm are let pass.
    for (const Span& s : spans) {
      if (s.from > reach + 0.05f)
        warn("the course has a hole of " + levelcheck::Metres(s.from - reach) + " between " + last + " and " + s.label);
      if (s.to > reach) {
        reach = s.to;
        last = s.label;
      }
    }
    // Holes are part of this length: the example above measures 60 m.
    info.courseLength = reach - spans.front().from;
  }

  for (std::size_t i = 0; i < def.aiChars.size(); ++i) {
    const CrowdEntry& e = def.aiChars[i];
    const std::string label = EntryLabel("AiChar", i, e.aiID);
    if (!Knows(facts.crowd, e.aiID)) {
      unknown(label, e.aiID, "crowd");
      continue;
    }
    // The warning does not drop the member; CrowdRole still counts it among the bystanders.
    if (e.aiBehaviour != 0 && e.aiBehaviour != 1)
      warn(label + " has \"AiBehaviour\" " + std::to_string(e.aiBehaviour) +
           ", neither 0 nor 1: it stands like a bystander");
    const std::string role = levelcheck::CrowdRole(e);
    (role == "police" ? info.police : role == "follower" ? info.followers : info.bystanders) += 1;
  }
  for (std::size_t i = 0; i < def.camChars.size(); ++i) {
    const CameraManEntry& e = def.camChars[i];
    if (Knows(facts.cameraMen, e.camID)) ++info.cameraMen;
    else unknown(EntryLabel("CamChar", i, e.camID), e.camID, "camera-man");
  }
  for (std::size_t i = 0; i < def.trackProps.size(); ++i) {
    const PropEntry& e = def.trackProps[i];
    const std::string label = EntryLabel("TrackProp", i, e.propId);
    auto it = facts.props.find(e.propId.value_or(""));
    if (!e.propId || it == facts.props.end()) {
      unknown(label, e.propId, "prop");
      continue;
    }
    ++info.props;
    // Each known prop is already in the total; static props and helicopters have no counter of
    // their own.
    switch (it->second) {
      case PropKind::Truck: ++info.trucks; break;
      case PropKind::LiftBackTruck: ++info.liftBackTrucks; break;
      case PropKind::Crane: ++info.cranes; break;
      case PropKind::Helicopter:
        // List order decides, not the place on the course. A later helicopter is still counted as
        // a prop.
        if (!info.helicopter) info.helicopter = e.position;
        else warn(label + " is a second helicopter: the first one is the goal");
        break;
      case PropKind::Static: break;
    }
  }
  // A helicopter entry with an unknown template never reaches the switch, so it brings this
  // warning as well as its own.
  if (!info.helicopter) warn("there is no helicopter: the level cannot be won");
  if (!Knows(facts.girls, def.girlChar.girlId)) unknown("GirlChar", def.girlChar.girlId, "carried-character");
  if (!Knows(facts.players, def.playerChar.playerId)) unknown("PlayerChar", def.playerChar.playerId, "player");
  return info;
}

}  // namespace game
