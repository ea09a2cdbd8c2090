/*
 * Turns the calls game code makes on ad handles into calls on the AdsService of the current world.
 * A handle holds just a shared pointer to state stamped with the id of the service that made it.
 * Operations that need the service look it up anew and compare ids, so a handle that outlived its
 * world does nothing instead of reaching a later world's service. Both full-screen kinds load
 * through one template, which wraps the finished state in the right handle type.
 */
#include "engine/ads/MobileAds.h"

#include "engine/ads/AdsService.h"
#include "engine/base/Log.h"

namespace tb::ads {

namespace {
// The service that made `service`-stamped state, when it is still the live one.
AdsService* serviceOf(std::uint64_t service) {
  AdsService* s = AdsService::current();
  return s && s->id() == service ? s : nullptr;
}

// `wrap` is supplied by each ad class's own load because the constructors that take a state are
// not public.
template <class Ad, class Callback>
void loadFullScreen(AdKind kind, const std::string& unitId, Callback done,
                    Ad (*wrap)(std::shared_ptr<detail::FullScreenState>)) {
  AdsService* s = AdsService::current();
  // The request ends here: `done` is dropped uncalled, so a caller waiting for an answer gets
  // none.
  if (!s) {
    Log::error("ads: no ads service in this world; load of '" + unitId + "' dropped");
    return;
  }
  s->load(kind, unitId,
          [done = std::move(done), wrap](std::shared_ptr<detail::FullScreenState> st, std::optional<AdError> e) {
            // A null state means the load failed; it becomes an empty handle, with the error
            // beside it.
            if (done) done(st ? wrap(std::move(st)) : Ad(), std::move(e));
          });
}
}  // namespace

void MobileAds::initialize(std::function<void(const InitializationStatus&)> done) {
  if (AdsService* s = AdsService::current()) s->initialize(std::move(done));
}

// ---------------------------------------------------------------- banners

BannerView::BannerView(const std::string& unitId, AdSize size, AdPosition position) {
  if (AdsService* s = AdsService::current()) state_ = s->createBanner(unitId, size, position);
}

void BannerView::loadAd(const AdRequest&) {
  if (!state_) return;
  if (AdsService* s = serviceOf(state_->service)) s->loadBanner(state_);
}

void BannerView::show() {
  if (!state_) return;
  if (AdsService* s = serviceOf(state_->service)) s->setBannerVisible(*state_, true);
}

void BannerView::hide() {
  if (!state_) return;
  if (AdsService* s = serviceOf(state_->service)) s->setBannerVisible(*state_, false);
}

// The reset empties this handle alone. Copies still share the state, which is why operator bool
// also looks at the destroyed flag.
void BannerView::destroy() {
  if (!state_) return;
  if (AdsService* s = serviceOf(state_->service)) s->destroyBanner(*state_);
  state_.reset();
}

BannerView::operator bool() const { return state_ && !state_->destroyed; }

// ---------------------------------------------------------------- full-screen ads

bool FullScreenAd::canShowAd() const {
  if (!state_) return false;
  AdsService* s = serviceOf(state_->service);
  return s && s->canShow(*state_);
}

// Unlike a banner handle, this one keeps its state, so it still reads true and responseInfo()
// still answers.
void FullScreenAd::destroy() {
  if (!state_) return;
  if (AdsService* s = serviceOf(state_->service)) s->destroy(*state_);
}

std::string FullScreenAd::responseInfo() const { return state_ ? state_->responseInfo : std::string(); }

// The handler lives in the shared state, so it replaces one set through another copy; an empty
// handle discards it.
void FullScreenAd::onAdFullScreenContentClosed(std::function<void()> handler) {
  if (state_) state_->onClosed = std::move(handler);
}

void FullScreenAd::onAdFullScreenContentFailed(std::function<void(const AdError&)> handler) {
  if (state_) state_->onFailedToOpen = std::move(handler);
}

void InterstitialAd::load(const std::string& unitId, const AdRequest&, LoadCallback done) {
  loadFullScreen<InterstitialAd>(
      AdKind::Interstitial, unitId, std::move(done),
      [](std::shared_ptr<detail::FullScreenState> st) { return InterstitialAd(std::move(st)); });
}

void InterstitialAd::show() {
  if (!state_) return;
  if (AdsService* s = serviceOf(state_->service)) s->show(state_, nullptr);
}

void RewardedAd::load(const std::string& unitId, const AdRequest&, LoadCallback done) {
  loadFullScreen<RewardedAd>(AdKind::Rewarded, unitId, std::move(done),
                             [](std::shared_ptr<detail::FullScreenState> st) { return RewardedAd(std::move(st)); });
}

void RewardedAd::show(std::function<void(const Reward&)> earned) {
  if (!state_) return;
  if (AdsService* s = serviceOf(state_->service)) s->show(state_, std::move(earned));
}

}  // namespace tb::ads
