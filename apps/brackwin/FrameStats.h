#pragma once
// The window's --stats line: frames per second and the share of the frame spent drawing, logged
// once a second with the part of the game it was measured in (the menu, the run, the chase after
// the pick-up, the escape), the render passes and the memory.
#include "eng/render/Renderer.h"

namespace app {

// The process's memory: resident now (the kernel's running count, which may lag a few MB behind)
// and at its peak (as /usr/bin/time reports it), and the heap the allocator holds, in use and in
// all. Zero where the system does not tell.
struct MemoryFigures {
  double residentMb = 0, peakMb = 0, heapUsedMb = 0, heapMb = 0;
};
MemoryFigures ReadMemory();

class FrameStats {
 public:
  FrameStats() = default;
  FrameStats(const FrameStats&) = delete;
  FrameStats& operator=(const FrameStats&) = delete;
  ~FrameStats();

  // The game's events name the phase: the run, the chase after the pick-up, the escape.
  void Follow();
  // A frame drawn at `now` (real seconds) that took `drawn` seconds to draw.
  void Add(double now, double drawn, const eng::RenderStats& r);

 private:
  void Subscribe(bool on);

  double since_ = -1;
  int frames_ = 0;
  double drawSeconds_ = 0;
  double passMs_[6] = {};  // shadow, scene, sky, particles, upscale, UI
  double scaleSum_ = 0;
  const char* phase_ = "menu";
  bool following_ = false;
};

}  // namespace app
