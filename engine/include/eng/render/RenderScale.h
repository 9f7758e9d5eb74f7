#pragma once
// The 3D scene's resolution as a fraction of the window's, chosen from measured frame times so
// that a slow machine keeps its frame rate: the world is drawn smaller and stretched to the
// window, the UI stays sharp at full size. Pure arithmetic, fed frame times by the caller.
//
//   eng::AdaptiveRenderScale scale;
//   ... each frame: renderer.SetRenderScale(scale.Update(workMs, 1000.0 / refreshRate));
namespace eng {

struct RenderScaleRule {
  float minScale = 0.5f;  // below half the picture turns to mush on a phone's screen
  float maxScale = 1.f;
  float step = 0.125f;  // scales are multiples of this, so the picture changes in visible steps only
  // A frame that takes more than `slowRatio` of the target is slow; under `fastRatio` it has room
  // for a step up. One step up costs up to half again the scene's pixels at the floor (0.5 to
  // 0.625), so the room asked for is wide enough that the step up does not turn the frame slow.
  double slowRatio = 1.08;
  double fastRatio = 0.7;
  // A frame over `farRatio` of the target is so slow that two steps are taken at once.
  double farRatio = 1.5;
};

// The scale that one measured frame time asks for: a step (two when far too slow) down when the
// frame is slow, a step up when it has room, the same scale in between. The result lies on the
// rule's grid of steps and within its bounds.
float StepRenderScale(float scale, double frameMs, double targetMs, const RenderScaleRule& rule = {});

// What a frame cost, from the time before its buffer swap and the swap's own time, when the
// driver blocks in the swap until the display takes the picture (`periodMs` apart, counted from
// the frame's start, which is where the previous swap let go). The swap's time up to the next
// display period (the first one still ahead when the swap began) is a wait and does not count;
// the part beyond it is work the swap finished (the GPU's, a late flip) and counts. So a frame
// done early counts as early and a frame that misses its period still counts as slow.
// `periodMs` <= 0 says the swap does not wait for the display: its whole time counts.
double FrameWorkMs(double beforeSwapMs, double swapMs, double periodMs);

// Follows the frame times: steps down quickly (on the average of a few frames), up slowly (only
// after a long stretch with room), and waits longer each time a step up had to be taken back, so
// that a scene on the edge settles instead of flickering between two sizes.
class AdaptiveRenderScale {
 public:
  static constexpr int kDownFrames = 6;     // frames averaged before a step down
  static constexpr int kUpFrames = 90;      // frames averaged before a step up (1.5 s at 60)
  static constexpr int kMaxUpFrames = 720;  // the longest wait, after repeated take-backs

  explicit AdaptiveRenderScale(RenderScaleRule rule = {}, float start = 1.f);

  // Takes the last frame's work time (what it cost, not the time spent waiting for the display)
  // and the time a frame may take; returns the scale for the next frame.
  float Update(double frameMs, double targetMs);
  float scale() const { return scale_; }

 private:
  RenderScaleRule rule_;
  float scale_;
  int downCount_ = 0;
  double downSum_ = 0;
  int upCount_ = 0;
  double upSum_ = 0;
  int upWait_ = kUpFrames;
  int sinceUp_ = -1;  // frames since the last step up; -1 when none is pending judgement
};

}  // namespace eng
