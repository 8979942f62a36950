#pragma once
// RewardGate: a reward that is earned before it is taken. It keeps no state of its own: the
// earned count lives in RewardTickets under `ticket`.
//
// - Earning: with everyLevels > 0, one ticket each time the saved level count passes another
//   multiple of everyLevels (the level-complete screen is the moment: the count is raised at the
//   win). What was already granted is saved too, so relaunching never grants again. At most
//   maxWaiting tickets wait at once (0: no limit): a player who comes back after many levels
//   finds one spin waiting, not a dozen.
// - Taking: TryUse (bound to the button in place of the reward's own bindings) spends `cost`
//   tickets and then calls onUse; without enough tickets it calls nothing and the `why` label says
//   what is missing ("{0}" stands for the levels to go, or the tickets still missing, and "{s}"
//   for an "s" unless that number is 1: "Next spin in {0} level{s}").
//   With spends false it only checks: the screen opens, the reward inside spends. While the
//   preference named freeWhile exists (a use paid for and not finished: the app closed inside
//   the reward), the gate is ready and opens without spending.
// - The badge (optional) shows while enough tickets wait; it pulses. badgeLabel shows "have/cost"
//   when cost > 1, else the count.
#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Event.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace twofold {

class RewardGate : public Behaviour {
    TF_OBJECT(RewardGate, Behaviour)
public:
    // ---- Layout fields ----
    std::string ticket;               // the RewardTickets name
    int cost = 1;                     // tickets taken by one use
    int everyLevels = 0;              // earns one ticket every this many levels won (0: earned elsewhere)
    int maxWaiting = 0;               // most tickets the levels leave waiting (0: no limit)
    bool spends = true;               // false: TryUse only checks
    std::string freeWhile;            // a preference key: while it exists, a use is already paid for
    Event onUse;                      // what the reward does once paid for
    Ref<GameObject> badge;            // shown while a use is ready
    Ref<Text> badgeLabel;             // optional count on the badge
    Ref<Text> why;                    // optional: says what is missing after a refused tap
    Ref<GameObject> whyPanel;         // optional: shown with it (else the label's own object)
    std::string whyText = "Not yet";  // "{0}": levels to go (everyLevels) or tickets missing; "{s}": plural
    float whySeconds = 1.8f;
    // Shown as unavailable while no use is ready, so nobody taps to find out: the reason stays up
    // (sayWhyAhead) and the group (the button with its label) is dimmed to notReadyAlpha.
    bool sayWhyAhead = false;
    Ref<CanvasGroup> dims;
    float notReadyAlpha = 0.45f;

    // ---- Operations ----
    void TryUse();             // spend and use, or say why not
    bool Ready() const;        // enough tickets for one use, or one paid for already
    bool PaidAlready() const;  // freeWhile's key exists
    int LevelsToNext() const;  // levels still to win for the next ticket (0 when none is scheduled)
    void Earn();               // grants the tickets of levels won since the last grant
    std::string WhyMessage() const;

    void Start() override;   // hidden label, badge state
    void Update() override;  // earning and the badge

    static void Reflect(TypeBuilder<RewardGate>& t);

private:
    void ShowBadge(bool show);
    void ShowWhy(bool show);
    void ShowAvailability(bool ready);
    const std::string& GrantedKey() const;

    bool badgeShown_ = false;
    float whyLeft_ = 0;
    int lastCount_ = -1;
    int aheadShown_ = -1;            // the availability last shown: -1 none yet, 0 not ready, 1 ready
    mutable std::string keyTicket_;  // the ticket grantedKey_ was made for
    mutable std::string grantedKey_;
};

}  // namespace twofold
