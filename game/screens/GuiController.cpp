#include "game/screens/GuiController.h"

#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/ui/Canvas.h"
#include "eng/ui/CanvasScaler.h"
#include "game/Instance.h"

namespace game {
namespace {
eng::Ref<GuiController> g_instance;
eng::Ref<eng::Canvas> g_guiCam;
}  // namespace

GuiController* GuiController::Instance() { return FindInstance(g_instance); }

eng::Canvas* GuiController::GetGuiCam() {
  if (eng::Canvas* c = g_guiCam.get()) return c;
  GuiController* root = Instance();
  g_guiCam = eng::Ref<eng::Canvas>(root ? root->gameObject().GetComponent<eng::Canvas>() : nullptr);
  return g_guiCam.get();
}

void GuiController::Awake() {
  // The game is laid out for portrait only: a landscape screen is turned.
  eng::Engine& e = eng::Engine::Get();
  if (e.screenWidth() > e.screenHeight()) {
    eng::Log::Info("GuiController: turning the screen to portrait");
    e.SetScreenSize(e.screenHeight(), e.screenWidth());
  }
  g_instance = eng::Ref<GuiController>(this);
  thisTrans = eng::Ref<eng::Transform>(transform());
  FitCanvas();
}

void GuiController::FitCanvas() {
  eng::CanvasScaler* scaler = gameObject().GetComponent<eng::CanvasScaler>();
  if (!scaler) return;
  // The whole reference layout stays on the screen: a screen squatter than the reference is
  // fitted by its height, a taller one by its width, and the spare room goes to the margins.
  eng::Engine& e = eng::Engine::Get();
  eng::Vector2 ref = scaler->referenceResolution();
  float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
  if (w <= 0 || ref.x <= 0) return;
  scaler->SetMatchWidthOrHeight(h / w < ref.y / ref.x ? 1.f : 0.f);
  // And it stays whole when the window changes (fullscreen, a drag, a turn to landscape): in a
  // landscape window the portrait layout stands in the middle, the world fills the sides.
  scaler->SetFitWhole(true);
}

}  // namespace game
