#pragma once
// Opens web pages in the desktop's browser. Only http and https addresses are
// opened; anything else is refused and logged. Every opened address is
// recorded for the state dump's "urls". The browser is started only when the
// app may launch desktop programs (not headless, and the "links" block's
// "launch" is true); otherwise the address is only recorded.

#include <string>
#include <string_view>
#include <vector>

namespace tb {

class Launcher;
class Value;

struct LinkSettings {
  bool launch = true;  // start the desktop's browser and image viewer (never when headless)
  // The juice menu's privacy-policy page.
  std::string privacyPolicy = "https://example.com/twinblade/privacy";
  // The knife-throw game's social page.
  std::string socialPage = "https://example.com/twinblade/social";

  template <class R>
  static void fields(R& r) {
    r("launch", &LinkSettings::launch)("privacyPolicy", &LinkSettings::privacyPolicy)("socialPage",
                                                                                      &LinkSettings::socialPage);
  }
};

// The current world's opener; refused with no world. Returns whether it was opened.
bool openUrl(std::string_view url);

// An absolute http:// or https:// address with a host and no control
// characters or spaces.
bool isWebAddress(std::string_view url);

class UrlOpener {
 public:
  bool open(std::string_view url, Launcher* launcher);  // null launcher: record only
  const std::vector<std::string>& opened() const { return opened_; }
  void dump(Value& root) const;

 private:
  std::vector<std::string> opened_;
};

}  // namespace tb
