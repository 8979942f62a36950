#include "game/rewards/RewardGate.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "game/core/StorageManager.h"
#include "game/rewards/BadgePulse.h"
#include "game/rewards/RewardTickets.h"

namespace twofold {

namespace {
std::string Replace(std::string text, int value) {
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(value));
    if (size_t at = text.find("{s}"); at != std::string::npos) text.replace(at, 3, value == 1 ? "" : "s");
    return text;
}
int LevelsWon() { return std::max(0, InstanceOf<StorageManager>().CurrentLevelIndex()); }
}  // namespace

const std::string& RewardGate::GrantedKey() const {
    // Earn reads it every frame: built again only when the ticket's name changes.
    if (grantedKey_.empty() || keyTicket_ != ticket) {
        keyTicket_ = ticket;
        grantedKey_ = RewardTickets::PrefKey(ticket) + ".grantedAtLevels";
    }
    return grantedKey_;
}

void RewardGate::Start() {
    ShowWhy(false);
    if (badge) badge->SetActive(false);
    badgeShown_ = false;
    aheadShown_ = -1;
}

void RewardGate::Update() {
    Earn();
    const int have = RewardTickets::Count(ticket);
    const bool ready = have >= cost || PaidAlready();
    if (ready != badgeShown_) ShowBadge(ready);
    if (badgeLabel && have != lastCount_) {
        badgeLabel->text =
            cost > 1 ? std::to_string(std::min(have, cost)) + "/" + std::to_string(cost) : std::to_string(have);
    }
    lastCount_ = have;
    if (whyLeft_ > 0 && (whyLeft_ -= Time::unscaledDeltaTime) <= 0) {
        ShowWhy(false);
        aheadShown_ = -1;  // a reason said ahead comes back at once
    }
    ShowAvailability(ready);
}

void RewardGate::ShowAvailability(bool ready) {
    if (!sayWhyAhead && !dims) return;
    if (dims) dims->alpha = ready ? 1.f : notReadyAlpha;
    if (!sayWhyAhead) return;
    if (ready) {
        // Ready again: whatever reason is up goes at once, a refused tap's too.
        if (aheadShown_ != 1) {
            aheadShown_ = 1;
            whyLeft_ = 0;
            ShowWhy(false);
        }
        return;
    }
    if (why) {
        // The levels to go change while the screen is away: written again whenever it differs.
        std::string message = WhyMessage();
        if (why->text != message) why->text = std::move(message);
    }
    if (aheadShown_ != 0) {
        aheadShown_ = 0;
        ShowWhy(true);
    }
}

void RewardGate::Earn() {
    if (everyLevels <= 0 || ticket.empty()) return;
    const int milestones = LevelsWon() / everyLevels;
    const std::string& key = GrantedKey();
    // A damaged count below 0 counts as none granted.
    const int granted = std::max(0, Preferences::GetInt(key));
    if (milestones <= granted) return;
    int earned = milestones - granted;
    if (maxWaiting > 0) earned = std::min(earned, std::max(0, maxWaiting - RewardTickets::Count(ticket)));
    Preferences::Batch batch;  // the milestones counted and the tickets they gave, together
    Preferences::SetInt(key, milestones);
    if (earned > 0) RewardTickets::Add(ticket, earned);
    batch.Commit();
}

bool RewardGate::PaidAlready() const { return !freeWhile.empty() && Preferences::HasKey(freeWhile); }

bool RewardGate::Ready() const { return PaidAlready() || RewardTickets::Count(ticket) >= cost; }

int RewardGate::LevelsToNext() const {
    if (everyLevels <= 0) return 0;
    // With everyLevels 5, 12 levels won leave 3 to go. Exactly 10 leave 5, so a scheduled gate
    // does not answer 0.
    return everyLevels - LevelsWon() % everyLevels;
}

std::string RewardGate::WhyMessage() const {
    const int value = everyLevels > 0 ? LevelsToNext() : cost - RewardTickets::Count(ticket);
    return Replace(whyText, value);
}

void RewardGate::TryUse() {
    // The tickets spent and what they open (a wheel's prize, a chest's item) save together.
    Preferences::Batch batch;
    Earn();
    const bool paid = PaidAlready() || (spends ? RewardTickets::Spend(ticket, cost) : Ready());
    if (!paid) {
        if (why) why->text = WhyMessage();
        ShowWhy(true);
        whyLeft_ = whySeconds;
        batch.Commit();  // the tickets earned stay earned
        return;
    }
    ShowWhy(false);
    onUse.InvokeFrom(this, "onUse");
    batch.Commit();
}

void RewardGate::ShowWhy(bool show) {
    if (GameObject* panel = whyPanel ? whyPanel.Get() : (why ? &why->gameObject() : nullptr)) panel->SetActive(show);
}

void RewardGate::ShowBadge(bool show) {
    badgeShown_ = show;
    if (badge) ShowPulsingBadge(*badge, show);
}

void RewardGate::Reflect(TypeBuilder<RewardGate>& t) {
    t.Field("ticket", &RewardGate::ticket)
        .Field("cost", &RewardGate::cost)
        .Field("everyLevels", &RewardGate::everyLevels)
        .Field("maxWaiting", &RewardGate::maxWaiting)
        .Field("spends", &RewardGate::spends)
        .Field("freeWhile", &RewardGate::freeWhile)
        .Field("onUse", &RewardGate::onUse)
        .Field("badge", &RewardGate::badge)
        .Field("badgeLabel", &RewardGate::badgeLabel)
        .Field("why", &RewardGate::why)
        .Field("whyPanel", &RewardGate::whyPanel)
        .Field("whyText", &RewardGate::whyText)
        .Field("whySeconds", &RewardGate::whySeconds)
        .Field("sayWhyAhead", &RewardGate::sayWhyAhead)
        .Field("dims", &RewardGate::dims)
        .Field("notReadyAlpha", &RewardGate::notReadyAlpha)
        .Method("TryUse", &RewardGate::TryUse)
        .Method("Earn", &RewardGate::Earn);
}

}  // namespace twofold
