/*
 * Runs the cycle of a full-screen ad: the slot is emptied, a load is asked for, the answer fills
 * the slot, and closing the ad calls `reload` to begin again. Both kinds of ad share one template
 * and differ in type and log texts. Answers come through callbacks, so callers have to expect an
 * empty slot until one succeeds. The toasts stand apart from that cycle.
 */
#include "game/ads/AdLoading.h"

#include <optional>

#include "engine/base/Log.h"
#include "engine/services/AndroidBridge.h"
#include "engine/services/Reachability.h"

namespace tb::adloading {

namespace {

struct LoadTexts {
  const char* loading;
  const char* failedToLoad;
  const char* loaded;
  const char* closed;
  const char* failedToOpen;
};

// These constants last as long as the program, so the handlers below can hold them by reference
// however late they run.
constexpr LoadTexts rewardedTexts{"Loading the rewarded ad.", "Rewarded ad failed to load an ad with error : ",
                                  "Rewarded ad loaded with response : ", "Rewarded Ad full screen content closed.",
                                  "Rewarded ad failed to open full screen content with error : "};
constexpr LoadTexts interstitialTexts{
    "Loading the interstitial ad.", "interstitial ad failed to load an ad with error : ",
    "Interstitial ad loaded with response : ", "Interstitial Ad full screen content closed.",
    "Interstitial ad failed to open full screen content with error : "};

template <class Ad>
void load(const Component& owner, Ad& slot, const std::string& unitId, std::function<void()> reload,
          const LoadTexts& texts) {
  // Emptied before the request, so a failed load leaves no destroyed ad behind in the slot.
  if (slot) {
    slot.destroy();
    slot = {};
  }
  Log::info(texts.loading);
  Log::info("[" + unitId + "]");
  // `owner` and `slot` are used only through guarded handlers, which do
  // nothing once the owner is gone.
  Ad::load(unitId, ads::AdRequest(),
           owner.guard([&owner, &slot, &texts, reload = std::move(reload)](Ad ad, std::optional<ads::AdError> error) {
             // A missing ad counts as a failure even without an error, and the log line then ends
             // after its prefix. Nothing here tries again: `reload` is called only after a close.
             if (!ad || error) {
               Log::error(std::string(texts.failedToLoad) + (error ? error->toString() : std::string()));
               return;
             }
             Log::info(texts.loaded + ad.responseInfo());
             slot = ad;
             ad.onAdFullScreenContentClosed(owner.guard([&texts, reload] {
               Log::info(texts.closed);
               reload();
             }));
             ad.onAdFullScreenContentFailed(
                 [&texts](const ads::AdError& e) { Log::error(texts.failedToOpen + e.toString()); });
           }));
}

}  // namespace

void loadRewarded(const Component& owner, ads::RewardedAd& slot, const std::string& unitId,
                  std::function<void()> reload) {
  load(owner, slot, unitId, std::move(reload), rewardedTexts);
}

void loadInterstitial(const Component& owner, ads::InterstitialAd& slot, const std::string& unitId,
                      std::function<void()> reload) {
  load(owner, slot, unitId, std::move(reload), interstitialTexts);
}

void showInterstitial(ads::InterstitialAd& slot, const std::function<void()>& reload) {
  if (slot && slot.canShowAd()) {
    Log::info("Showing interstitial ad.");
    slot.show();
    return;
  }
  // The caller gets no ad this time; the load started here can only serve a later call.
  reload();
  Log::error("Interstitial ad is not ready yet.");
}

void toastVideoUnavailable(const Component& owner) {
  if (internetReachability() == Reachability::NotReachable)
    toast(owner, "Reward Videois not available, please turn on your network!");
  else
    toast(owner, "Reward Video is not available, please try again later!");
}

void toast(const Component& owner, const std::string& message) {
  auto activity = android::currentActivity();
  if (!activity) return;
  // The activity and the message are captured by value, because the UI thread may run this after
  // toast() has returned.
  activity->runOnUiThread(owner.guard([a = *activity, message] { android::Toast::makeText(a, message, 0).show(); }));
}

}  // namespace tb::adloading
