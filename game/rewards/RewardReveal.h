#pragma once
// RewardReveal: the moment a reward shows what was won. A panel pops up over the reward screen
// with the item just granted, its picture and its name, and two answers: wear it now, or collect
// it (both close the panel; the item is the player's either way).
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace twofold {

class RewardReveal : public Behaviour {
    TF_OBJECT(RewardReveal, Behaviour)
public:
    // ---- Layout fields ----
    Ref<GameObject> panel;  // rests inactive
    Ref<Image> picture;     // the item's icon
    Ref<Text> itemName;
    std::string sound;  // played as the panel pops up (a sound name; "" is silent)

    // ---- Operations (bound in layouts) ----
    void Show();     // the latest granted item; nothing when none was granted
    void Wear();     // the shown item is worn, then Collect
    void Collect();  // the panel goes
    GameObject* ShownItem() const { return shown_.Get(); }

    std::string Validate() const;  // "" when the panel is set

    static void Reflect(TypeBuilder<RewardReveal>& t);

private:
    Ref<GameObject> shown_;
};

}  // namespace twofold
