/*
 * Builds error texts from the current place and replays postponed steps under the place each was
 * queued from.
 */
#include "engine/core/LoadContext.h"

namespace tb {

std::string LoadContext::where() const {
  std::string out = file.empty() ? std::string("<data>") : file;
  if (!objectPath.empty()) out += ": " + objectPath;
  if (!field.empty()) out += ": " + field;
  return out;
}

std::string LoadContext::joinedErrors() const {
  std::string out;
  for (const auto& e : errors) out += (out.empty() ? "" : "; ") + e;
  return out;
}

bool LoadContext::fail(const std::string& what) {
  errors.push_back(where() + ": " + what);
  return false;
}

void LoadContext::defer(std::function<bool(LoadContext&)> step) {
  deferred_.push_back({objectPath, field, std::move(step)});
}

bool LoadContext::runDeferred() {
  bool ok = true;
  // Taking the list out first means a step that calls defer() queues for the next runDeferred()
  // instead of growing the vector being looped over.
  auto pending = std::move(deferred_);
  deferred_.clear();
  for (auto& d : pending) {
    objectPath = d.objectPath;
    field = d.field;
    // A failure doesn't stop the later steps.
    if (!d.step(*this)) ok = false;
  }
  objectPath.clear();
  field.clear();
  return ok;
}

}  // namespace tb
