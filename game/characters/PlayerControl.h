#pragma once
// The one player character of a level. It owns the run from the player's side: lets the joystick
// move him, grabs the carried character on contact, reports the remaining distance to the escape
// helicopter, falls limp on a crash, hands the escape to the camera and the level lifecycle, and
// two seconds after a crash or an escape decides between a win, a loss and a rewarded continue.
//
// States: inactive (created) -> running free (InitPlayer) -> lifting (grab contact) -> carrying
// (PickGirlComplete) -> crashed (OnCrash) or escaped (OnEscape); a continue revives a crashed
// player to the state he crashed in (carrying, or running free when he had not grabbed her yet).
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "eng/animation/Animator.h"
#include "eng/audio/AudioSource.h"
#include "eng/core/Component.h"
#include "eng/core/GameObject.h"
#include "eng/core/Math.h"
#include "eng/core/Transform.h"
#include "eng/physics/Collider.h"
#include "eng/physics/Ragdoll.h"
#include "eng/physics/Rigidbody.h"

namespace game {

class GirlCharacter;
class ThirdPersonCharacter;
class ThirdPersonUserControl;

class PlayerControl : public eng::Component {
 public:
  ENG_COMPONENT(PlayerControl)
  ENG_METHODS()

  static constexpr int kCrashLayer = 6;
  static constexpr int kPlayerLayer = 7;
  static constexpr float kOutcomeDelay = 2.f;
  // A player below this height has left the course: the run ends as a crash.
  static constexpr float kDefaultFallCrashHeight = -5.f;
  static constexpr const char* kLiftGirlTrigger = "LiftGirl";
  static constexpr int kCarryLayer = 1;
  // The locomotion state of layer 0 in the player's animator controller.
  static constexpr const char* kLocomotionState = "Grounded";

  // Operations of other parts that the player calls but that are reached through these hooks
  // until those parts offer them; an empty hook does nothing. A boot (or a test) sets them;
  // ResetHooks empties them all.
  struct Hooks {
    std::function<void()> showDistBar;            // gameplay screen: show the distance bar
    std::function<void(float)> updateDist;        // gameplay screen: 0 at the grab .. 1 at the helicopter
    std::function<void()> showRewardVideoScreen;  // gameplay screen: open the continue offer
    std::function<void()> fadeOutBg;              // audio manager: fade the background music out
    std::function<void()> setNextTutorials;       // tutorial: advance to the next step
    std::function<void()> setCurrTutorials;       // tutorial: show the current step
  };
  static Hooks hooks;
  static void ResetHooks() { hooks = Hooks{}; }

  // The player of the loaded level (its level manager's), else the first active player found.
  static PlayerControl* LevelPlayer();

  // Configuration (set on the template).
  std::string playerId;
  eng::Ref<eng::Transform> girlPickupPos;
  eng::Ref<eng::Collider> mainCollider;
  std::vector<eng::Ref<eng::GameObject>> hairGo;
  std::vector<eng::Ref<eng::Collider>> radgollColldiers;
  std::vector<eng::Ref<eng::Rigidbody>> radgollBody;
  eng::Ref<eng::Transform> playerMidSpine;
  float fallCrashHeight = kDefaultFallCrashHeight;

  // Run state.
  bool isPickedUp = false;
  bool isCrashed = false;
  bool isRewardVideoShown = false;
  bool isEscaped = false;
  float totalEscDist = 0;
  eng::Vector3 copterPos;

  // Cached on creation.
  eng::Ref<eng::Transform> thisTrans;
  eng::Ref<eng::Animator> thisAnim;
  eng::Ref<GirlCharacter> currGirlChar;
  eng::Ref<ThirdPersonUserControl> thisControl;
  eng::Ref<ThirdPersonCharacter> thisPersonControl;
  eng::Ref<eng::Rigidbody> mainBody;
  eng::Ref<eng::AudioSource> thisAudioSource;

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnCollisionEnter(const eng::Collision& collision) override;
  void RemapRefs(eng::RefRemap& r) override;

  void InitPlayer();
  void ResetPlayer();
  void SetHair(int hair);
  int GetIndexForHair() const;
  eng::Vector3 GetDiveTarget() const;

  // Animation events of the lift clip.
  void PickGirlTrigger();
  void PickGirlComplete();

  void PlayLaughSound();
  void OnCrash();
  void OnEscape(eng::Transform& heliTrans);
  void OnRewardVideo();
  void OnGameOver();

  eng::Routine TurnToPickUpPos(eng::Transform* girlTarget);

  // Whether the lift's animation events have come (read by tests and by the continue).
  bool isLiftTriggered() const { return liftTriggered_; }
  bool isLiftComplete() const { return liftComplete_; }
  // The crash was a fall off the course (the continue then puts him back where he last stood).
  bool isFallCrash() const { return fallCrash_; }
  // What the last crash was: "" for a chaser's catch, else the prop id of the crash-layer part he
  // ran into (its prop's, or the part's own name without one); a fall off the course leaves it
  // empty and sets isFallCrash().
  const std::string& crashedInto() const { return crashedInto_; }
  // The outcome handed to the game director (true for a win); none while the run goes on.
  std::optional<bool> reportedOutcome() const { return reportedOutcome_; }

 private:
  void StartGrab(GirlCharacter& girl);
  void CrashTest(const eng::GameObject& other);
  void SetRagdoll(bool fallen);
  void SetUserControl(bool enabled, bool fullRange);
  void FinishLiftAfterContinue();

  bool liftTriggered_ = false;
  bool liftComplete_ = false;
  bool fallCrash_ = false;
  bool obstacleCrash_ = false;  // the crash was a contact with a crash-layer part
  std::string crashedInto_;
  std::optional<bool> reportedOutcome_;
  // Where he stood on the ground over the last second of physics steps, oldest first from
  // groundedHead_: a continue after a fall or an obstacle puts him back where he stood a second
  // before, clear of the edge he slid off or the part he ran into (the newest spot is right at it).
  std::array<eng::Vector3, 50> groundedTrail_{};
  size_t groundedCount_ = 0;
  size_t groundedHead_ = 0;
  // Limb poses in the rest pose, put back when the player stands up again (nothing else poses
  // the limbs: there is no skinned skeleton to drive them).
  eng::LimbRestPoses limbRestPoses_;
};

}  // namespace game
