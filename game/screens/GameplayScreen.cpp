#include "game/screens/GameplayScreen.h"

#include <charconv>

#include "eng/core/Engine.h"
#include "eng/core/FloatChars.h"
#include "eng/core/Log.h"
#include "eng/tween/Tweens.h"
#include "eng/ui/Image.h"
#include "eng/ui/Slider.h"
#include "eng/ui/Text.h"
#include "game/Instance.h"
#include "game/camera/CameraManager.h"
#include "game/characters/PlayerControl.h"
#include "game/characters/ThirdPersonCharacter.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GlobalClass.h"
#include "game/screens/LoadingScreen.h"
#include "game/services/AdsManager.h"

namespace game {
namespace {

eng::Ref<GameplayScreen> g_instance;

// The shortest text that reads back as the same float ("360", "12.5").
std::string FloatText(float v) {
  char buf[32];
  auto [end, ec] = eng::FloatToChars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace

GameplayScreen* GameplayScreen::Instance() { return FindInstance(g_instance); }

void GameplayScreen::Awake() {
  if (eng::Transform* icon = runImageTrans.get()) {
    runImage = eng::Ref<eng::Image>(icon->gameObject().GetComponent<eng::Image>());
    // This is the only place where the rest scale is taken; reading it later could catch the icon
    // in the middle of a punch.
    runIconRestScale_ = icon->localScale();
  }
  if (eng::Image* img = runImage.get()) initColor = img->color();
  g_instance = eng::Ref<GameplayScreen>(this);
  ScreenBase::Awake();

  // The player's calls to this screen; set at every boot, since tests empty them.
  PlayerControl::hooks.showDistBar = [] {
    if (GameplayScreen* s = Instance()) s->ShowDistBar();
  };
  PlayerControl::hooks.updateDist = [](float p) {
    if (GameplayScreen* s = Instance()) s->UpdateDist(p);
  };
  PlayerControl::hooks.showRewardVideoScreen = [] {
    if (GameplayScreen* s = Instance()) s->ShowRewardVideoScreen();
  };
}

void GameplayScreen::OnDestroy() {
  // If another instance has registered itself since, the hooks belong to it and must survive this
  // one's destruction.
  if (g_instance && g_instance.get() != this) return;
  PlayerControl::hooks.showDistBar = nullptr;
  PlayerControl::hooks.updateDist = nullptr;
  PlayerControl::hooks.showRewardVideoScreen = nullptr;
}

void GameplayScreen::RemapRefs(eng::RefRemap& r) {
  ScreenBase::RemapRefs(r);
  r(distBarBase);
  r(rewardVideoGO);
  r(runImageTrans);
  r(distBar);
  r(levelNo);
  r(sliderValue);
  r(rewardTimeoutButton);
  r(runImage);
}

void GameplayScreen::InitScreen() {
  ScreenBase::InitScreen(false);
  OnScreenLoadComplete();
  if (rewardVideoGO) rewardVideoGO->SetActive(false);
  // A timer still waiting from an earlier offer sees this at its next step and ends without
  // calling OnGameOver, provided no new offer has set it again.
  isRewardDuration = false;
  if (distBarBase) distBarBase->SetActive(false);
  if (runImageTrans) runImageTrans->gameObject().SetActive(false);
  if (levelNo) levelNo->SetText("Level : " + std::to_string(GlobalClass::currLevelIndex + 1));
}

void GameplayScreen::ShowDistBar() {
  if (distBarBase) distBarBase->SetActive(true);
  eng::Transform* icon = runImageTrans.get();
  if (!icon) return;
  icon->gameObject().SetActive(true);
  // A cue still playing from before (a continue after a crash in the lift) starts over from the
  // rest scale, so the punch ends where it should.
  eng::Tweens::Kill(*icon);
  icon->SetLocalScale(runIconRestScale_);
  eng::Image* img = runImage.get();
  if (img) {
    eng::Tweens::Kill(*img);
    img->SetColor(initColor);
  }
  eng::Ref<eng::Transform> iconRef(icon);
  eng::Ref<eng::Image> imgRef(img);
  eng::Tweens::PunchScale(*icon, eng::Vector3::One(), kCuePunchSeconds, kCuePunchVibrato, 1)
      .OnComplete([iconRef, imgRef] {
        eng::Image* i = imgRef.get();
        if (!i) return;
        eng::Tweens::Fade(*i, 0, kCueFadeSeconds).OnComplete([iconRef] {
          if (eng::Transform* t = iconRef.get()) t->gameObject().SetActive(false);
        });
      });
}

void GameplayScreen::UpdateDist(float distPercent) {
  // The value is used as a fill fraction despite its name: 0.25 draws a quarter of the bar and 1
  // the whole of it.
  if (eng::Image* bar = distBar.get()) bar->SetFillAmount(distPercent);
}

void GameplayScreen::ShowRewardVideoScreen() {
  // A second request while the offer is open is ignored; it would otherwise refill the image and
  // start a second timer draining it twice as fast.
  if (rewardVideoGO && rewardVideoGO->activeSelf()) return;
  // The image must be full and the flag set before the timer starts, because the timer tests both
  // before its first step.
  if (rewardTimeoutButton) rewardTimeoutButton->SetFillAmount(1);
  isRewardDuration = true;
  if (rewardVideoGO) rewardVideoGO->SetActive(true);
  StartCoroutine(RewardTimer());
}

// The image's own fill serves as the countdown, so no separate clock is kept. At 0.003 a step it
// takes 334 steps to empty, and with at least 0.01 s between them the offer lasts 3.34 s or
// longer. Without an image the fill counts as 0, so the offer closes at once and the run is lost.
// The wait uses real time, so a changed game time scale does not stretch the offer.
eng::Routine GameplayScreen::RewardTimer() {
  for (;;) {
    eng::Image* timeout = rewardTimeoutButton.get();
    float fill = timeout ? timeout->fillAmount() : 0.f;
    if (!(fill > 0 && isRewardDuration)) break;
    timeout->SetFillAmount(fill - kRewardStep);
    co_await eng::WaitForSecondsRealtime(kRewardStepSeconds);
  }
  if (rewardVideoGO) rewardVideoGO->SetActive(false);
  // Ran out with nobody pressing "Reward": the run ends as lost.
  if (isRewardDuration)
    if (PlayerControl* player = PlayerControl::LevelPlayer()) player->OnGameOver();
}

void GameplayScreen::ButtonClick(const eng::GameObject& button) {
  ScreenBase::ButtonClick(button);
  GamePlayManager::OnButtonClick();
  const std::string& name = button.name();
  if (name == "Retry") {
    // An offer still draining ends no run once the level is asked for again: its timer stops at
    // its next step, whether or not the new level has loaded by then.
    isRewardDuration = false;
    if (CameraManager* cam = CameraManager::Instance()) cam->ResetCamera();
    if (LoadingScreen* loading = LoadingScreen::Instance()) loading->InitScreen();
    if (GamePlayManager* gm = GamePlayManager::Instance()) gm->InitializeLevel(true);
  } else if (name == "Reward") {
    OnRewardPressed();
  }
}

void GameplayScreen::OnRewardPressed() {
  if (rewardVideoGO) rewardVideoGO->SetActive(false);
  // The timer has to be stopped before the video is requested, or it could end the run while the
  // video is still playing.
  StopAllCoroutines();
  isRewardDuration = false;
  // Whatever the video service answers reaches the player through the ads manager: a reward
  // revives him, a close or a video that cannot be shown ends the run.
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowRewardVideo(std::string(AdsManager::kRetry));
  else if (PlayerControl* player = PlayerControl::LevelPlayer()) player->OnGameOver();
}

void GameplayScreen::OnSliderMove(const eng::Slider& slider) {
  const float v = slider.value();
  if (eng::Text* t = sliderValue.get()) t->SetText(FloatText(v));
  // The label follows the slider even with no player in the level; the speed is then applied to
  // nobody. Otherwise turning while moving and turning on the spot get the same value.
  if (PlayerControl* player = PlayerControl::LevelPlayer())
    if (ThirdPersonCharacter* body = player->thisPersonControl.get()) {
      body->m_MovingTurnSpeed = v;
      body->m_StationaryTurnSpeed = v;
    }
  eng::Log::Info("GameplayScreen: turn speed " + FloatText(v), &gameObject());
}

}  // namespace game
