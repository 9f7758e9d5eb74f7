#pragma once
// A swipe pager: a row of pages of equal width follows horizontal drags of a finger or the
// pointer, and on release snaps to a whole page chosen from where the drag was heading, then
// glides there on a critically damped spring. Views follow `smoothValue` (the position in pages,
// page i at i); `currentValue` is the page it is heading for.
//
// Dragging to the left moves towards higher pages. While dragging, the row can be pulled 0.12 of
// a page beyond either end. The glide runs on real time, so a paused game still pages smoothly.
#include <array>
#include <optional>
#include <span>
#include <string>

#include "eng/core/Component.h"
#include "eng/core/Math.h"

namespace eng {
class Text;
}

namespace game {

class SwipeControl : public eng::Component {
 public:
  ENG_COMPONENT(SwipeControl)

  static constexpr int kFingerSlots = 5;
  static constexpr float kOverPull = 0.12f;            // pages beyond either end while dragging
  static constexpr float kSmoothTime = 0.3f;           // seconds of the glide's spring
  static constexpr float kPointerMinSqrDistance = 25;  // a pointer release nearer its press is a tap

  bool controlEnabled = true;                         // false: the component does nothing at all
  bool skipAutoSetup = false;                         // true: the owner calls Setup itself once itemWidth is known
  bool allowInput = true;                             // false: drags are ignored and only the glide runs
  float itemWidth = 0;                                // pixels of one page
  float partFactor = 1;                               // pages per pixel, 1 / itemWidth after Setup
  int startValue = 0;                                 // the page to go to after Setup
  int currentValue = 0;                               // target page, 0..maxValue
  int maxValue = 0;                                   // index of the last page
  bool touched = false;                               // a drag is in progress this frame
  std::array<int, kFingerSlots> fingerStartArea{};    // 1 while that finger drags the pager
  int mouseStartArea = 0;                             // 1 while the pointer drags the pager
  float smoothValue = 0;                              // position in pages
  float smoothStartPos = 0;                           // position plus pointer x in pages at the start of the drag
  float smoothDragOffset = 0.5f;                      // pages the projected position must differ for a new target
  std::array<float, kFingerSlots> prevSmoothValue{};  // positions of the last drag frames, newest first
  float realtimeStamp = 0;                            // real seconds since start-up at the previous step
  float xVelocity = 0;                                // spring velocity, pages per second
  float maxSpeed = 20;                                // speed limit of the glide, pages per second
  eng::Vector2 mStartPos;                             // where the pointer drag started
  eng::Vector2 pos;                                   // latest pointer or touch position
  bool debug = false;                                 // shows the debug label

  // partFactor from itemWidth; the position starts at the current page and the target becomes
  // the start page, so the pager glides from one to the other.
  void Setup();
  static float GetAvgValue(std::span<const float> arr);
  static void FillArrayWithValue(std::span<float> arr, float val);

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The debug label: a rectangle in GUI coordinates (y downward, origin top-left) and its text.
  // Nothing unless `debug` is set and a touch exists.
  struct DebugLabel {
    float x = 0, y = 0, width = 200, height = 100;
    std::string text;
  };
  std::optional<DebugLabel> GetDebugLabel() const;
  // The label as drawn this frame, over everything else: a text on an overlay canvas of the
  // pager's own, made the first time the label shows. Absent while no label shows.
  const eng::Text* DrawnDebugLabel() const;

 private:
  void StartDrag(float x);
  void DragUpdate(float x);
  void SnapDecision();
  void PushHistory();
  void PointerPath();
  void TouchPath();
  static float Now();
  void DrawDebugLabel();

  // The overlay that draws the debug label; it belongs to this pager alone (a copy makes its own).
  eng::Ref<eng::GameObject> debugOverlay_;
  eng::Ref<eng::Text> debugText_;
};

}  // namespace game
