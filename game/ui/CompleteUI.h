#pragma once
// CompleteUI: the star-rating level-complete screen of the simple level flow (LevelControl).
//
// LevelComplete() opens it with one sequence, each step after the previous; "pop" is: scale to 1.5
// in 0.25 s (default ease), then to 1 in 0.25 s (sine in):
//   background to scale 1 (0.25 s) - banner pops - the first starsQuantity stars pop in turn - the
//   shown stars shake together for 1 s (40 degrees about z, vibrato 10, randomness 90, fading, circ
//   in) - the next button pops.
// The next button completes the level with the game manager (not the level manager) and puts every
// element back to scale 0, where the layout also rests them. An optional summary label shows, as
// the screen opens, the pickups of the level just finished ({0}, its PlayerResources) and the
// coins it earned ({1}, Money).
#include <string>
#include <vector>

#include "engine/graphics/ParticleEffect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace twofold {

class CompleteUI : public Behaviour {
    TF_OBJECT(CompleteUI, Behaviour)
public:
    // ---- Layout fields ----
    Ref<Image> background;                      // the screen's background
    Ref<Button> next;                           // the continue button; bound to ButtonFunction
    Ref<Image> starsBackground;                 // background of the stars
    std::vector<Ref<Image>> stars;              // the star images, in order
    Ref<Image> levelComplete;                   // the level-complete banner
    int starsQuantity = 3;                      // stars to show (clamped to 0 .. stars.size())
    std::vector<Ref<ParticleEffect>> confetti;  // the confetti bursts
    Ref<Text> summary;                          // optional: what the level gave
    std::string summaryFormat = "{0}";          // "{0}": pickups, "{1}": the level's coins

    // ---- Operations ----
    void LevelComplete();   // opens the screen (sequence above)
    void PlayConfetti();    // plays every burst, in order
    void ButtonFunction();  // closes the screen, then LevelCompleted() of the game manager

    // ---- State ----
    Sequence OpeningSequence() const { return seq; }

    std::string Validate() const;  // "" when background, banner, button and every star are set

    static void Reflect(TypeBuilder<CompleteUI>& t);

private:
    void Pop(Transform& element);  // appends the two-step pop of one element

    Sequence seq;
};

}  // namespace twofold
