#pragma once
// ChestOpen: the single chest screen. It animates the opening of one chest; the item comes from a
// chest drop (RandomItem::GetItemChest or RailsDrop::GetItemRailChest) bound to the same open
// button in the layout, and rises out of the chest in rewardImage / rewardName once the lid is up.
//
// OpenChest(): the exit button is blocked for 2 x scalingTime + openTime seconds; the open button
// is disabled; the chest shrinks by scaleForceChanges and grows back (scalingTime each, quad in),
// the light comes on and the rays play, then the lid turns to chestCoverRotation (openTime,
// elastic out) about its pivot, the hinge at its back. Just after the lid starts, the item rises
// from rewardInsidePos to rewardShownPos, growing from small (revealTime). ChestToDefault() closes
// it again (bound to the screen's exit or shown state).
#include "engine/graphics/Light.h"
#include "engine/graphics/ParticleEffect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace twofold {

class ChestOpen : public Behaviour {
    TF_OBJECT(ChestOpen, Behaviour)
public:
    // ---- Layout fields ----
    Ref<GameObject> chestCover;                   // the lid
    Ref<GameObject> chest;                        // the chest body
    Ref<Light> insideLight;                       // the light inside the chest
    Ref<ParticleEffect> treasureRays;             // played when the chest opens
    Ref<Button> exitButton;                       // blocked while the chest opens
    Ref<GameObject> headline;                     // the title
    Vector3 headlinePos{0, 0, 0};                 // the title's shown local position
    Vector3 headlineDeffaultPos{0, 0, 0};         // the title's hidden local position
    Ref<Button> chestButtonOpen;                  // the open button
    std::string openSound = "chest_open";         // the lid opens (a sound name; "" is silent)
    Vector3 chestCoverRotation{0, 0, 0};          // the open lid's local Euler angles
    Vector3 scaleForceChanges{0.1f, 0.1f, 0.1f};  // how much the chest shrinks before it opens
    float scalingTime = 0.2f;                     // seconds of each half of the squeeze
    float openTime = 0.8f;                        // seconds of the lid's turn
    Ref<Image> rewardImage;                       // optional: shows the item just granted
    Ref<Text> rewardName;                         // optional: its name
    Ref<GameObject> collectButton;                // optional: takes the open button's place once the item shows
    Vector3 rewardInsidePos{0, 0, 0};             // the item's local position in the shut chest
    Vector3 rewardShownPos{0, 0, 0};              // ... and above the open chest
    float revealTime = 0.6f;                      // seconds of its rise

    // ---- Computed ----
    Sequence headlineSeq;
    Sequence openSeq;

    // ---- Operations ----
    void OpenChest();           // bound to chestButtonOpen
    void ChestToDefault();      // lid closed, open button on, light off, rays stopped, reward hidden
    void HeadlineToDeffault();  // the title back to its hidden place
    void BlockExitButton();     // exit off for the opening's length
    void HeadlineAnimation();   // the title slides in
    void TurnLightOn();         // light on, rays
    void RevealReward();        // the granted item rises out of the chest

    float OpeningSeconds() const { return 2 * scalingTime + openTime; }

    std::string Validate() const;  // "" when the times are not negative

    void OnEnable() override;  // HeadlineAnimation()

    static void Reflect(TypeBuilder<ChestOpen>& t);

private:
    Routine ButtonActivationDelay(float seconds);
    RoutineHandle exitDelay;
};

}  // namespace twofold
