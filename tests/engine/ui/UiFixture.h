#pragma once
// A running engine with one portrait canvas scaled from 1080 x 1920, and helpers that build UI
// elements in canvas units and press them through the event path.
#include <gtest/gtest.h>

#include <string>

#include "eng/core/Engine.h"
#include "eng/ui/Button.h"
#include "eng/ui/Canvas.h"
#include "eng/ui/CanvasScaler.h"
#include "eng/ui/Image.h"
#include "eng/ui/RectTransform.h"
#include "eng/ui/UIEventSystem.h"

namespace ui_test {

using namespace eng;

struct UiFixture : ::testing::Test {
  Engine engine{EngineConfig{}};
  Canvas* canvas = nullptr;
  CanvasScaler* scaler = nullptr;

  void SetUp() override {
    Log::SetEcho(false);
    engine.scenes().Register("UI", [](Scene&) {});
    engine.scenes().LoadScene("UI");
    engine.Frame();
    canvas = &MakeCanvas("Canvas");
    scaler = canvas->gameObject().GetComponent<CanvasScaler>();
  }
  void TearDown() override { Log::SetEcho(true); }

  UIEventSystem& ui() { return UIEventSystem::Get(); }

  Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject& go = GameObject::Create(name);
    go.AddComponent<CanvasScaler>();
    Canvas& c = go.AddComponent<Canvas>();
    c.SetSortingOrder(sortingOrder);
    return c;
  }

  // An element placed by its bottom-left corner in its parent's rectangle (anchors and pivot at
  // the bottom-left), in canvas units.
  RectTransform& Box(const std::string& name, Transform& parent, Rect r) {
    RectTransform& rt = RectTransform::Create(name, parent);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(r.size());
    rt.SetAnchoredPosition(r.min());
    return rt;
  }
  RectTransform& Box(const std::string& name, Rect r) { return Box(name, canvas->transform(), r); }

  Button& MakeButton(const std::string& name, Transform& parent, Rect r) {
    RectTransform& rt = Box(name, parent, r);
    rt.gameObject().AddComponent<Image>();
    return rt.gameObject().AddComponent<Button>();
  }
  Button& MakeButton(const std::string& name, Rect r) { return MakeButton(name, canvas->transform(), r); }

  // Canvas units to screen pixels.
  Vector2 Screen(Vector2 canvasPoint) const { return canvasPoint * canvas->scaleFactor(); }
  void Down(Vector2 canvasPoint, int id = 0) { ui().PointerDown(id, Screen(canvasPoint)); }
  void Move(Vector2 canvasPoint, int id = 0) { ui().PointerMove(id, Screen(canvasPoint)); }
  void Up(Vector2 canvasPoint, int id = 0) { ui().PointerUp(id, Screen(canvasPoint)); }
  void Tap(Vector2 canvasPoint, int id = 0) {
    Down(canvasPoint, id);
    Up(canvasPoint, id);
  }
};

// Counts a control's events.
struct Counts {
  int down = 0, up = 0, click = 0;
  void Watch(Selectable& s) {
    s.onPointerDown.AddListener([this] { ++down; });
    s.onPointerUp.AddListener([this] { ++up; });
    s.onClick.AddListener([this] { ++click; });
  }
};

}  // namespace ui_test
