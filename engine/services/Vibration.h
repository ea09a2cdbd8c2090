#pragma once
// Device vibration. There is no phone: a connected game controller rumbles
// where there is one (never when headless); every vibration is logged and
// counted for the state dump's "vibrations".

namespace tb {

class Value;

// The current world's; nothing with no world.
void vibrate();

class Vibration {
 public:
  Vibration() = default;
  ~Vibration();
  Vibration(const Vibration&) = delete;
  Vibration& operator=(const Vibration&) = delete;

  // `on`: a controller may be used (the app is not headless and the "device"
  // block allows it). SDL's controller subsystem starts on first use.
  void setRumble(bool on) { rumble_ = on; }
  void vibrate();
  int count() const { return count_; }
  void dump(Value& root) const;

 private:
  bool rumble_ = false;
  bool sdlStarted_ = false;
  void* controller_ = nullptr;  // SDL_GameController; SDL stays out of this header
  int count_ = 0;
};

}  // namespace tb
