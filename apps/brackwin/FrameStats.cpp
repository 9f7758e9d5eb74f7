/*
 * Adds up the timings of drawn frames and logs their averages about once a second, together with
 * the process's memory. Add gathers the sums, writes the line when a second has passed and starts
 * over; ReadMemory is called only for that line. The events that Follow subscribes to change the
 * phase name the line shows, and the destructor takes those handlers off again.
 */
#include "apps/brackwin/FrameStats.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <iterator>

#include "eng/core/Log.h"
#include "game/flow/EventBroker.h"

namespace app {

MemoryFigures ReadMemory() {
  MemoryFigures m;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    long pages = 0, resident = 0;
    // The second field counts resident pages: 25600 pages of 4096 bytes make 100 MB.
    if (std::fscanf(f, "%ld %ld", &pages, &resident) == 2)
      m.residentMb = static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    std::fclose(f);
  }
  struct rusage usage {};
  // Linux gives ru_maxrss in kilobytes, so one division makes MB.
  if (::getrusage(RUSAGE_SELF, &usage) == 0) m.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
#if defined(__GLIBC__)
  const struct mallinfo2 heap = mallinfo2();
  // Large blocks are mapped outside the arena and counted in hblkhd, so both sums add it.
  m.heapUsedMb = static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
  m.heapMb = static_cast<double>(heap.arena + heap.hblkhd) / (1024.0 * 1024.0);
#else
  const struct mallinfo heap = mallinfo();
  m.heapUsedMb = static_cast<double>(heap.uordblks) / (1024.0 * 1024.0);
  m.heapMb = static_cast<double>(heap.arena) / (1024.0 * 1024.0);
#endif
  return m;
}

FrameStats::~FrameStats() {
  // The handlers hold this object's address and must not outlive it.
  if (following_) Subscribe(false);
}

void FrameStats::Follow() {
  Subscribe(true);
  following_ = true;
}

// A handler is known by its target; each event gets one of this object's fields as its key.
void FrameStats::Subscribe(bool on) {
  // Unsubscribing builds a new handler with the same key, so each event needs the same field both
  // times.
  auto mark = [this, on](game::GameEvent& event, const char* name, const void* key) {
    game::GameEvent::Handler h;
    h.target = key;
    h.call = [this, name] { phase_ = name; };
    if (on) event.Subscribe(std::move(h));
    else event.Unsubscribe(h);
  };
  mark(game::EventBroker::Act_StartLevel, "run", &since_);
  mark(game::EventBroker::Act_PickGirl, "chase", &frames_);
  mark(game::EventBroker::Act_PlayerEscape, "escape", &drawSeconds_);
}

void FrameStats::Add(double now, double drawn, const eng::RenderStats& r) {
  if (since_ < 0) {  // the clock starts after the first frame, which compiles the shaders
    since_ = now;
    return;
  }
  ++frames_;
  drawSeconds_ += drawn;
  const double pass[] = {r.shadowMs, r.sceneMs, r.skyMs, r.particleMs, r.upscaleMs, r.uiMs};
  for (size_t i = 0; i < std::size(pass); ++i) passMs_[i] += pass[i];
  scaleSum_ += r.renderScale;
  const double span = now - since_;
  // With 60 frames and 0.3 s of drawing in 1.0 s the line shows 60 fps, 16.67 ms a frame, 5 ms of
  // drawing and 30 %.
  if (span < 1.0) return;
  const double n = frames_;
  const MemoryFigures mem = ReadMemory();
  char line[512];
  std::snprintf(line, sizeof line,
                "Window: %.1f fps, frame %.2f ms, draw %.2f ms (%.0f %%) [%s] scale %.3f (%d x %d), shadow %.2f, "
                "scene %.2f, sky %.2f, particles %.2f, upscale %.2f, ui %.2f ms; %d draws, %d triangles%s; "
                "resident %.1f MB (peak %.1f), heap %.1f of %.1f MB",
                n / span, 1000.0 * span / n, 1000.0 * drawSeconds_ / n, 100.0 * drawSeconds_ / span, phase_,
                scaleSum_ / n, r.sceneWidth, r.sceneHeight, passMs_[0] / n, passMs_[1] / n, passMs_[2] / n,
                passMs_[3] / n, passMs_[4] / n, passMs_[5] / n, r.drawCalls, r.triangles,
                r.shadowMode == eng::ShadowMode::Blobs ? ", blob shadows" : "", mem.residentMb, mem.peakMb,
                mem.heapUsedMb, mem.heapMb);
  eng::Log::Info(line);
  since_ = now;
  frames_ = 0;
  drawSeconds_ = 0;
  scaleSum_ = 0;
  for (double& p : passMs_) p = 0;
}

}  // namespace app
