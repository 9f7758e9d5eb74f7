#pragma once
// The engine's web transfers: one transfer engine per Engine (made on first use), advanced without
// waiting at every frame's input step. Requests (WebRequest) are sent through it; the defaults it
// holds are the limits a request gets when it sets none of its own.
#include <memory>

#include "eng/core/Engine.h"
#include "eng/web/WebRequest.h"

namespace eng {

class WebSystem final : public EngineSystem {
 public:
  WebSystem();
  ~WebSystem() override;
  WebSystem(const WebSystem&) = delete;
  WebSystem& operator=(const WebSystem&) = delete;

  // The web system of the running engine, made on first use.
  static WebSystem& Current();

  const WebLimits& defaultLimits() const { return defaults_; }
  void SetDefaultLimits(const WebLimits& limits) { defaults_ = limits; }

  // Requests still running.
  int activeCount() const;
  // Advances every transfer as far as it goes without waiting and finishes those that ended.
  // The frame loop calls it at the input step; tools without a frame loop may call it directly.
  void Poll();

  void OnInput() override { Poll(); }
  int Order() const override { return -50; }  // after the devices, before the game's input readers

 private:
  friend class WebRequest;
  void Start(std::shared_ptr<WebRequest> request);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  WebLimits defaults_;
};

}  // namespace eng
