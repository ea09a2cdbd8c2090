#pragma once
// The engine modules of the app, in frame order within each step.

namespace tb {

class App;
class World;
struct Options;

// Returns false (having printed why) when a module cannot start.
bool addEngineModules(App& app, World& world, const Options& options);

}  // namespace tb
