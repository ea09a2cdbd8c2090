/*
 * Gives a reward timer its current date and keeps that date moving. InitializeDate sets `now` from
 * the device clock or from a web answer that fetched() parses, and on success sets isInitialized.
 * From then on advanceNow adds each frame's unscaled time. restoreSavedTime compares against
 * `now`, so it has to run after InitializeDate has succeeded.
 */
#include "game/ads/DailyRewardsCore.h"

#include <cstdint>

#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/services/WebRequest.h"
#include "game/ads/ClockSettings.h"

namespace tb {

DailyRewardsCoreBase::DailyRewardsCoreBase() = default;
// Defined here, where WebRequest is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
DailyRewardsCoreBase::~DailyRewardsCoreBase() = default;

// An empty request_ also ends the wait in InitializeDate, which then returns with neither
// isInitialized nor isErrorConnect set.
void DailyRewardsCoreBase::onDestroy() { request_.reset(); }

Routine DailyRewardsCoreBase::InitializeDate() {
  const ClockSettings settings = clockSettings(world());
  const std::string url = worldClockUrl.empty() ? settings.worldClockUrl : worldClockUrl;
  if (!useWorldClockApi || !settings.useWorldClockApi || url.empty()) {
    now = DateTime::fromSystemTime(world().clock().now());
    isInitialized = true;
    co_return;
  }
  request_ = std::make_unique<WebRequest>(url);
  co_await WaitUntil{[this] { return !request_ || request_->done(); }};
  if (!request_) co_return;  // torn down meanwhile
  std::string error;
  if (fetched(error)) {
    Log::info("World Clock Time: " + formatLog(local(now)));
    isInitialized = true;
    co_return;
  }
  if (connectrionRetries < maxRetries) {
    ++connectrionRetries;
    Log::error("Error Loading World Clock. Retrying connection " + std::to_string(connectrionRetries));
    // The nested run sends a fresh request and shares the member counter, so maxRetries = 3 allows
    // four requests in all.
    co_await InitializeDate();
    co_return;
  }
  isErrorConnect = true;
  Log::error("Error Loading World Clock:" + error);
  errorMessage = error;
}

// An answer that is not the service's JSON, or whose date is not in
// worldClockFMT, is an error like a failed request.
bool DailyRewardsCoreBase::fetched(std::string& error) {
  // Taking the request out of the member frees it on every return path and leaves request_ empty
  // for a retry.
  const std::unique_ptr<WebRequest> request = std::move(request_);
  if (request->failed()) {
    error = request->error();
    return false;
  }
  WorldClock answer;
  if (!readWorldClock(request->text(), answer, error)) return false;
  worldClock = answer;
  DateTime parsed;
  if (!parseExact(answer.currentDateTime, worldClockFMT, parsed)) {
    error = "currentDateTime is not in the format " + worldClockFMT;
    return false;
  }
  // The service's format has no seconds: the device's own seconds fill them in.
  const DateTime device = DateTime::fromSystemTime(world().clock().now());
  // An answer of 10:15 with the device at 42 seconds gives 10:15:42.
  now = parsed + TimeSpan::fromSeconds(local(device).second());
  return true;
}

bool DailyRewardsCoreBase::advanceNow() {
  if (!isInitialized) return false;
  const float seconds = world().time().unscaledDeltaTime;
  const auto bits = floatBits(seconds);
  // frameSpanOf_ starts as 0, which is also the bit pattern of 0.0f; frameSpanKnown_ keeps that
  // from passing for a cached span.
  if (bits != frameSpanOf_ || !frameSpanKnown_) {
    frameSpan_ = TimeSpan::fromSeconds(seconds);
    frameSpanOf_ = bits;
    frameSpanKnown_ = true;
  }
  now = now + frameSpan_;
  return true;
}

bool DailyRewardsCoreBase::restoreSavedTime(const std::string& text, std::string_view key, DateTime& out) {
  DateTime t;
  const bool parsed = parseExact(text, roundTripFormat, t);
  // A time equal to `now` is accepted; on failure `out` keeps its old value.
  if (parsed && t <= now) {
    out = t;
    return true;
  }
  if (!warnedSaved_) {
    warnedSaved_ = true;
    const std::string shown = text.size() > 64 ? text.substr(0, 64) + "..." : text;
    Log::error(std::string(key) + ": the saved time '" + shown + "' " +
               (parsed ? "lies in the future" : "is not a round-trip date-time") + "; it is treated as absent");
  }
  return false;
}

DateTime DailyRewardsCoreBase::local(DateTime utc) const {
  return utc + TimeSpan::fromSeconds(60.0 * world().clock().utcOffsetMinutes());
}

}  // namespace tb
