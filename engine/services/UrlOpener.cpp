/*
 * Checks an address, records it, and hands it to the desktop's opener program if a launcher is
 * given. The free openUrl goes through the current world's services module, which picks the
 * launcher, to UrlOpener::open. Only addresses that pass isWebAddress reach the record, the
 * launcher or the dump.
 */
#include "engine/services/UrlOpener.h"

#include <cctype>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/World.h"
#include "engine/services/Launcher.h"
#include "engine/services/ServicesModule.h"
#include "engine/services/SettingsBlock.h"

namespace tb {

namespace {
[[maybe_unused]] const bool registered = registerSettingsRecord<LinkSettings>("links");

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
// What a refused address looks like in the log: control characters would
// otherwise let outside text forge log lines.
std::string printable(std::string_view s) {
  std::string out(s.substr(0, 200));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}
}  // namespace

bool isWebAddress(std::string_view url) {
  std::string_view rest;
  if (startsWithNoCase(url, "http://"))
    rest = url.substr(7);
  else if (startsWithNoCase(url, "https://"))
    rest = url.substr(8);
  else
    return false;
  if (rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#') return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

bool UrlOpener::open(std::string_view url, Launcher* launcher) {
  if (!isWebAddress(url)) {
    Log::error("open URL: refused '" + printable(url) + "': only http and https addresses are opened");
    return false;
  }
  opened_.emplace_back(url);
  Log::info("open URL: " + std::string(url));
  if (launcher) launcher->start({"xdg-open", std::string(url)});
  return true;
}

void UrlOpener::dump(Value& root) const {
  Value& list = root["urls"];
  // An array already in the dump is added to, not replaced.
  if (!list.isArray()) list = Value::array();
  for (const auto& u : opened_) list.push(u);
}

bool openUrl(std::string_view url) {
  World* w = World::current();
  if (!w) {
    Log::error("open URL: no app to open '" + std::string(url) + "'");
    return false;
  }
  return w->module<ServicesModule>().openUrl(url);
}

}  // namespace tb
