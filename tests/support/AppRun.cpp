/*
 * Runs the app inside the test process. playApp() first clears the log and class-wide fields,
 * which outlive a single app, then builds, initialises and runs it; runApp() wraps this to keep
 * the stderr text.
 */
#include "tests/support/AppRun.h"

#include <gtest/gtest.h>

#include "app/App.h"
#include "engine/base/Log.h"
#include "engine/core/TypeInfo.h"

namespace tb::test {

int playApp(const Options& options, const std::function<void(App&)>& beforeRun) {
  Log::clear();
  TypeRegistry::instance().resetClassWide();
  App app(options);
  int status = app.init();
  // A failed init returns its status here, so beforeRun is not called on a half-initialised app.
  if (status != App::exitOk) return status;
  if (beforeRun) beforeRun(app);
  return app.run();
}

AppRun runApp(const Options& options) {
  Log::setEcho(true);
  AppRun r;
  ::testing::internal::CaptureStderr();
  r.status = playApp(options);
  r.stderrText = ::testing::internal::GetCapturedStderr();
  return r;
}

Options gameRun(int scene, const std::string& dataDir, double seconds) {
  Options o;
  o.headless = true;
  o.autoplay = true;
  o.scene = scene;
  o.root = TB_FIXTURES "/../..";
  o.dataDir = dataDir;
  o.seconds = seconds;
  o.now = "2026-12-23T10:00:00Z";
  return o;
}

}  // namespace tb::test
