#include "game/ui/SaveNotice.h"

#include "engine/storage/Preferences.h"

namespace twofold {

void SaveNotice::Start() { Show(); }

void SaveNotice::Update() { Show(); }

void SaveNotice::Show() {
    if (!panel) return;
    const SaveState saving = Preferences::Saving();
    const int now = !saving.failing ? 0 : saving.noSpace ? 1 : 2;
    if (now == shown_) return;
    shown_ = now;
    if (now && label) label->text = now == 1 ? noSpaceText : failingText;
    panel->SetActive(now != 0);
}

void SaveNotice::Reflect(TypeBuilder<SaveNotice>& t) {
    t.Field("panel", &SaveNotice::panel)
        .Field("label", &SaveNotice::label)
        .Field("noSpaceText", &SaveNotice::noSpaceText)
        .Field("failingText", &SaveNotice::failingText);
}

}  // namespace twofold
