#include "engine/core/World.h"
#include "engine/services/SettingsBlock.h"
#include "engine/services/WebRequest.h"

// The "web" settings block, for both variants of the request (WebRequest.cpp
// over libcurl, WebRequestWeb.cpp over the browser's fetch).

namespace tb {

namespace {
[[maybe_unused]] const bool registered = registerSettingsRecord<WebSettings>("web");
}  // namespace

WebSettings currentWebSettings() {
  const World* w = World::current();
  return w ? readSettingsBlock<WebSettings>(*w, "web") : WebSettings{};
}

WebRequest::WebRequest(std::string url) : WebRequest(std::move(url), currentWebSettings()) {}

}  // namespace tb
