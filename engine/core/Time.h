#pragma once
// Frame clocks. Scaled values stand still while timeScale is 0.

#include <cstdint>

namespace tb {

struct Time {
  static constexpr float maximumDeltaTime = 1.0f / 3.0f;
  static constexpr float fixedDeltaTime = 0.02f;

  float deltaTime = 0;          // scaled, capped at maximumDeltaTime
  float unscaledDeltaTime = 0;  // capped at maximumDeltaTime too
  float smoothDeltaTime = 0;    // exponentially smoothed scaled frame time
  double time = 0;              // scaled seconds since start
  double unscaledTime = 0;
  double sceneLoadTime = 0;  // `time` when the current scene was loaded
  float timeScale = 1;
  std::int64_t frameCount = 0;

  float timeSinceLevelLoad() const { return static_cast<float>(time - sceneLoadTime); }

  // Advances the clocks by one frame of `realDelta` unscaled seconds.
  void advance(float realDelta) {
    if (realDelta < 0) realDelta = 0;
    if (realDelta > maximumDeltaTime) realDelta = maximumDeltaTime;
    unscaledDeltaTime = realDelta;
    deltaTime = realDelta * timeScale;
    smoothDeltaTime = frameCount == 0 ? deltaTime : smoothDeltaTime + (deltaTime - smoothDeltaTime) * 0.2f;
    time += deltaTime;
    unscaledTime += realDelta;
    ++frameCount;
  }
};

}  // namespace tb
