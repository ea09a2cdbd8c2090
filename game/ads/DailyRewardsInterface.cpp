/*
 * Drives the daily calendar's panel from the state of the DailyRewards instance. start() builds
 * the entries and binds the buttons; OnInitialize, claims and the debug buttons then lead to
 * UpdateUI, which has the calendar recheck its rewards and derives entry states, buttons and
 * readyToClaim from the result. While nothing is claimable, update() counts down to 24 hours after
 * the last claim and hands over to UpdateUI at zero. The panel keeps no reward progress of its
 * own, so changes go to the calendar first and UpdateUI follows.
 */
#include "game/ads/DailyRewardsInterface.h"

#include "engine/core/LoadContext.h"
#include "engine/core/World.h"
#include "game/ads/DailyRewards.h"
#include "game/ads/PanelChecks.h"
#include "game/ads/RewardMessage.h"

namespace tb {

TB_COMPONENT(DailyRewardsInterface) {
  r.field("canvas", &DailyRewardsInterface::canvas)
      .field("dailyRewardPrefab", &DailyRewardsInterface::dailyRewardPrefab)
      .field("panelDebug", &DailyRewardsInterface::panelDebug)
      .field("isDebug", &DailyRewardsInterface::isDebug)
      .field("panelReward", &DailyRewardsInterface::panelReward)
      .field("textReward", &DailyRewardsInterface::textReward)
      .field("buttonCloseReward", &DailyRewardsInterface::buttonCloseReward)
      .field("buttonClaimGo", &DailyRewardsInterface::buttonClaimGo)
      .field("buttonCloseGo", &DailyRewardsInterface::buttonCloseGo)
      .field("buttonClaim", &DailyRewardsInterface::buttonClaim)
      .field("buttonClose", &DailyRewardsInterface::buttonClose)
      .field("textTimeDue", &DailyRewardsInterface::textTimeDue)
      .field("dailyRewardsGroup", &DailyRewardsInterface::dailyRewardsGroup)
      .field("scrollRect", &DailyRewardsInterface::scrollRect)
      .field("imageReward", &DailyRewardsInterface::imageReward)
      .field("trophySound", &DailyRewardsInterface::trophySound)
      .op("Open", &DailyRewardsInterface::Open)
      .op("OnResetClick", &DailyRewardsInterface::OnResetClick)
      .op("OnAdvanceDayClick", &DailyRewardsInterface::OnAdvanceDayClick)
      .op("OnAdvanceHourClick", &DailyRewardsInterface::OnAdvanceHourClick);
}

bool DailyRewardsInterface::validate(LoadContext& ctx) const {
  bool ok = checkRequired(ctx, {{"canvas", canvas.isSet()},
                                {"dailyRewardPrefab", dailyRewardPrefab.isSet()},
                                {"panelReward", panelReward.isSet()},
                                {"textReward", textReward.isSet()},
                                {"buttonCloseReward", buttonCloseReward.isSet()},
                                {"buttonClaimGo", buttonClaimGo.isSet()},
                                {"buttonCloseGo", buttonCloseGo.isSet()},
                                {"buttonClaim", buttonClaim.isSet()},
                                {"buttonClose", buttonClose.isSet()},
                                {"textTimeDue", textTimeDue.isSet()},
                                {"dailyRewardsGroup", dailyRewardsGroup.isSet()}});
  // Looked at only when the reference resolves; an unset one is already reported by the required
  // check above.
  if (GameObject* prefab = dailyRewardPrefab.get(); prefab && !prefab->getComponent<DailyRewardUI>())
    ok = failAt(ctx, "dailyRewardPrefab", "the entry template needs a DailyRewardUI");
  Canvas* c = canvas.get();
  // The canvas check stands before `&& ok` so that it runs even after an earlier failure, and one
  // load reports all the problems.
  return checkCanvasApart(ctx, "canvas", c ? &c->gameObject() : nullptr, gameObject()) && ok;
}

// A reference that does not resolve is skipped, which is what lets panelDebug stay optional.
void DailyRewardsInterface::setShown(const ObjectRef& object, bool shown) {
  if (GameObject* o = object.get()) o->setActive(shown);
}

void DailyRewardsInterface::showCanvas(bool shown) {
  if (Canvas* c = canvas.get()) c->gameObject().setActive(shown);
}

// Hidden until OnInitialize or Open shows it. The panel's own object stays active, since
// validate() refuses a canvas that holds it.
void DailyRewardsInterface::awake() { showCanvas(false); }

// The events are static and outlive the panel, so each subscription's token is kept for onDisable
// to remove it.
void DailyRewardsInterface::onEnable() {
  claimToken_ = DailyRewards::onClaimPrize.add(guard([this](int day) { OnClaimPrize(day); }));
  initToken_ = DailyRewards::onInitialize.add(
      guard([this](bool error, const std::string& message) { OnInitialize(error, message); }));
}

void DailyRewardsInterface::onDisable() {
  DailyRewards::onClaimPrize.remove(claimToken_);
  DailyRewards::onInitialize.remove(initToken_);
}

void DailyRewardsInterface::start() {
  // The entries must exist before OnInitialize runs below: UpdateUI finds a due claim by walking
  // them, and with an empty list it would show none.
  InitializeDailyRewardsUI();
  setShown(panelDebug, isDebug);
  setShown(buttonCloseGo, false);
  auto bind = [this](const Ref<Button>& button, void (DailyRewardsInterface::*handler)()) {
    if (Button* b = button.get()) b->addListener(guard([this, handler] { (this->*handler)(); }));
  };
  bind(buttonClaim, &DailyRewardsInterface::OnClaimClick);
  bind(buttonCloseReward, &DailyRewardsInterface::OnCloseRewardClick);
  bind(buttonClose, &DailyRewardsInterface::OnCloseClick);
  // Once more with the entries built: the calendar may have announced its
  // start before this step, or (its scene loaded again) long before this panel.
  if (DailyRewards* calendar = DailyRewards::instance(); calendar && calendar->isInitialized) OnInitialize(false, "");
}

void DailyRewardsInterface::InitializeDailyRewardsUI() {
  DailyRewards* calendar = DailyRewards::instance();
  GridLayout* group = dailyRewardsGroup.get();
  if (!calendar || !group) return;
  // Days count from 1 while the list counts from 0: with seven rewards, day 1 lands at index 0 and
  // day 7 at index 6. SnapToReward relies on this offset.
  for (int day = 1; day <= static_cast<int>(calendar->rewards.size()); ++day) {
    const Reward* reward = calendar->GetReward(day);
    GameObject* entry = instantiate(dailyRewardPrefab, Vec3(0), &group->gameObject());
    DailyRewardUI* ui = entry ? entry->getComponent<DailyRewardUI>() : nullptr;
    if (!ui || !reward) continue;
    entry->transform().setLocalScale(Vec3(1, 1, 0));
    ui->day = day;
    ui->reward = *reward;
    ui->Initialize();
    dailyRewardsUI.push_back(ui);
  }
}

// After an error the canvas is left as it was. Otherwise it opens unasked only if a reward is
// available or keepOpen is set.
void DailyRewardsInterface::OnInitialize(bool error, const std::string&) {
  DailyRewards* calendar = DailyRewards::instance();
  if (error || !calendar) return;
  showCanvas(calendar->keepOpen || calendar->availableReward > 0);
  UpdateUI();
  SnapToReward();
}

void DailyRewardsInterface::UpdateUI() {
  DailyRewards* calendar = DailyRewards::instance();
  if (!calendar) return;
  // Must come first: the loop reads availableReward and lastReward, which this call brings up to
  // date.
  calendar->CheckRewards();
  bool due = false;
  for (const Ref<DailyRewardUI>& ref : dailyRewardsUI) {
    DailyRewardUI* ui = ref.get();
    if (!ui) continue;
    // Tested before the comparison with lastReward, because the available day may also lie beyond
    // it. With lastReward 2 and availableReward 3, days 1 and 2 are claimed, day 3 is available
    // and day 4 onwards is not yet. An availableReward of 0 matches no entry, as days start at 1.
    if (ui->day == calendar->availableReward) {
      ui->state = DailyRewardState::UNCLAIMED_AVAILABLE;
      due = true;
    } else if (ui->day > calendar->lastReward) {
      ui->state = DailyRewardState::UNCLAIMED_UNAVAILABLE;
    } else {
      ui->state = DailyRewardState::CLAIMED;
    }
    ui->Refresh();
  }
  setShown(buttonClaimGo, due);
  setShown(buttonCloseGo, !due);
  if (due) {
    SnapToReward();
    if (Text* t = textTimeDue.get()) t->text = "You can claim your reward!";
  }
  // readyToClaim stops the countdown in update(). No running countdown has -1 whole seconds, so
  // the next one writes its text at once.
  readyToClaim = due;
  shownSeconds_ = -1;
}

// Uses lastReward as a list index, which picks the day after it: lastReward 2 gives index 2, the
// entry of day 3. Once the last day is claimed the index equals the list's size and the scroll
// position stays put. The sign is tested before the cast, since a negative value would turn into a
// huge index.
void DailyRewardsInterface::SnapToReward() {
  DailyRewards* calendar = DailyRewards::instance();
  ScrollView* scroll = scrollRect.get();
  if (!calendar || !scroll || calendar->lastReward < 0 ||
      static_cast<std::size_t>(calendar->lastReward) >= dailyRewardsUI.size())
    return;
  DailyRewardUI* entry = dailyRewardsUI[static_cast<std::size_t>(calendar->lastReward)].get();
  GameObject* content = scroll->content.get();
  if (!entry || !content || content->childCount() == 0) return;
  // The third of seven children gives 2 / 7, about 0.29; the childCount test above rules out
  // dividing by zero.
  scroll->verticalNormalizedPosition =
      static_cast<float>(entry->transform().siblingIndex()) / static_cast<float>(content->childCount());
}

void DailyRewardsInterface::update() {
  DailyRewards* calendar = DailyRewards::instance();
  // Before the calendar has its date there is nothing to count towards.
  if (readyToClaim || !calendar || !calendar->isInitialized) return;
  static const TimeSpan day = TimeSpan::fromHours(24);
  // A claim at 10:00 leaves 30 minutes at 09:30 the next day.
  const TimeSpan due = calendar->lastRewardTime + day - calendar->now;
  // The text changes once a second.
  if (due.totalSeconds() > 0 && due.ticks() / TimeSpan::ticksPerSecond == shownSeconds_) return;
  showCountdown(due);
}

void DailyRewardsInterface::showCountdown(TimeSpan due) {
  if (due.totalSeconds() > 0) {
    shownSeconds_ = due.ticks() / TimeSpan::ticksPerSecond;
    if (Text* t = textTimeDue.get()) t->text = clockText(due);
  } else {
    readyToClaim = true;
    // UpdateUI has the last word on readyToClaim: if the calendar finds nothing available it
    // becomes false again, and the next update() comes back here.
    UpdateUI();
    SnapToReward();
  }
}

void DailyRewardsInterface::OnClaimClick() {
  if (DailyRewards* calendar = DailyRewards::instance()) calendar->ClaimPrize();
  // Cleared so that the countdown can run again; UpdateUI sets it back if a reward is still
  // available.
  readyToClaim = false;
  UpdateUI();
}

void DailyRewardsInterface::OnClaimPrize(int day) {
  DailyRewards* calendar = DailyRewards::instance();
  setShown(panelReward, true);
  if (AudioSource* sound = trophySound.get()) sound->Play();
  // Unless keepOpen is set, the calendar gives way to the reward message.
  showCanvas(calendar && calendar->keepOpen);
  const Reward* reward = calendar ? calendar->GetReward(day) : nullptr;
  // Without a reward for the day, the message keeps its previous picture and text.
  if (!reward) return;
  if (Image* image = imageReward.get()) image->sprite = reward->sprite;
  if (Text* t = textReward.get()) t->text = rewardMessage(*reward, " Kiwis!");
}

void DailyRewardsInterface::OnCloseRewardClick() {
  setShown(panelReward, false);
  DailyRewards* calendar = DailyRewards::instance();
  showCanvas(calendar && calendar->keepOpen);
}

void DailyRewardsInterface::OnCloseClick() { showCanvas(false); }

// Unlike OnInitialize, this shows the canvas even when no reward is available.
void DailyRewardsInterface::Open() {
  DailyRewards* calendar = DailyRewards::instance();
  if (!calendar || !calendar->isInitialized) return;  // not before it has its date
  showCanvas(true);
  UpdateUI();
  SnapToReward();
}

void DailyRewardsInterface::OnResetClick() {
  DailyRewards* calendar = DailyRewards::instance();
  if (!calendar) return;
  calendar->Reset();
  // With the earliest possible date as the last claim, the 24-hour wait counts as long over.
  calendar->lastRewardTime = DateTime::minValue();
  readyToClaim = false;
  UpdateUI();
}

// Moves only the calendar's `now`, not lastRewardTime, so the time left shrinks by 24 hours and a
// countdown of a day or less is over.
void DailyRewardsInterface::OnAdvanceDayClick() {
  if (DailyRewards* calendar = DailyRewards::instance()) calendar->now = calendar->now + TimeSpan::fromDays(1);
  UpdateUI();
}

// With 5:30:00 left, one click leaves 4:30:00.
void DailyRewardsInterface::OnAdvanceHourClick() {
  if (DailyRewards* calendar = DailyRewards::instance()) calendar->now = calendar->now + TimeSpan::fromHours(1);
  UpdateUI();
}

}  // namespace tb
