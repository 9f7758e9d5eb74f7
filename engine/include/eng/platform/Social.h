#pragma once
// Stand-in for the social service: initialisation with a completion and a visibility callback,
// the app activation and app events with a value to sum and a parameter table. Activations and
// app events go to the shared events record (engine/platform/Analytics.h) as service "social".
//
// Initialisation completes at the input step of the next frame, as the service answers later on
// the main thread. The service belongs to the running engine (one per Engine, made on first use).
#include <functional>
#include <optional>
#include <string_view>

#include "eng/core/Engine.h"
#include "eng/platform/Analytics.h"

namespace eng {

class Social final : public EngineSystem {
 public:
  static constexpr const char* kActivateAppEvent = "activate_app";

  static Social& Get();

  static bool IsInitialized();
  // `onInitComplete` runs when the initialisation has finished, whether it succeeded or not
  // (IsInitialized tells); `onVisibility` hears the game being hidden (false) or shown (true).
  static void Init(std::function<void()> onInitComplete, std::function<void(bool shown)> onVisibility = {});
  static void ActivateApp();
  static void LogAppEvent(std::string_view eventName, std::optional<float> valueToSum = std::nullopt,
                          const ServiceParams& params = {});
  // The window reports the game hidden or shown; the visibility callback hears it.
  static void SetGameShown(bool shown);

  // Process-wide, for tests: initialisations fail until turned off again.
  static void SetInitFails(bool fails);

  bool initialized() const { return initialized_; }
  bool initPending() const { return static_cast<bool>(pendingInit_); }

  void OnInput() override;

 private:
  bool initialized_ = false;
  std::function<void()> pendingInit_;
  std::function<void(bool)> onVisibility_;
};

}  // namespace eng
