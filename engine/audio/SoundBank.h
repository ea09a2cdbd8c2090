#pragma once
// The clips of one world, by asset path: each preset is read and checked
// once, on first use (its samples are synthesised on first play, SoundClip.h).

#include <map>
#include <memory>
#include <string>

#include "engine/audio/SoundClip.h"

namespace tb {

class SoundBank {
 public:
  // `asset` is a path under <root>/assets/. Null, with `error` saying what to
  // fix ("assets/sounds/x.json: wave: expected one of ..."), on a bad preset.
  std::shared_ptr<const SoundClipData> load(const std::string& root, const std::string& asset, std::string& error);

 private:
  std::map<std::string, std::shared_ptr<const SoundClipData>> clips_;
};

}  // namespace tb
