#pragma once
// SaveNotice: a line on the HUD that tells the player while the game cannot save (the disk is
// full): the game goes on, keeps the progress in memory and tries again, and the line goes once a
// save works again. Hidden (deactivated) while saving works.
#include <string>

#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace twofold {

class SaveNotice : public Behaviour {
    TF_OBJECT(SaveNotice, Behaviour)
public:
    // ---- Layout fields ----
    Ref<GameObject> panel;  // shown (activated) while saves fail, hidden otherwise
    Ref<Text> label;        // inside the panel: the reason
    std::string noSpaceText = "Not enough storage: progress is not being saved";
    std::string failingText = "Progress is not being saved";  // any other reason (a read-only disk)

    void Start() override;
    void Update() override;

    static void Reflect(TypeBuilder<SaveNotice>& t);

private:
    void Show();
    int shown_ = -1;  // 0 hidden, 1 no space, 2 failing; -1 before the first look
};

}  // namespace twofold
