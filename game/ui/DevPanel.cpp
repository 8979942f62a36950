#include "game/ui/DevPanel.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "game/core/DevTools.h"

namespace twofold {

bool DevPanel::openAtLaunch = false;

void DevPanel::Start() {
    if (openAtLaunch && DevTools::Enabled()) Open();
}

void DevPanel::Update() {
    if (DevTools::Enabled() && Input::GetKeyDown(KeyCode::F1)) Toggle();
}

void DevPanel::Open() { panel->SetActive(true); }
void DevPanel::Close() { panel->SetActive(false); }
void DevPanel::Toggle() { panel->SetActive(!panel->activeSelf()); }

void DevPanel::SecretTap() {
    if (!DevTools::Enabled()) return;
    const float now = Time::realtimeSinceStartup;
    if (now - firstTapAt_ > secretSeconds) {
        firstTapAt_ = now;
        taps_ = 0;
    }
    if (++taps_ < secretTaps) return;
    taps_ = 0;
    firstTapAt_ = -1e9f;
    Open();
}

std::string DevPanel::Validate() const { return panel ? "" : "panel is not set (the developer's buttons)"; }

void DevPanel::Reflect(TypeBuilder<DevPanel>& t) {
    t.Field("panel", &DevPanel::panel)
        .Field("secretTaps", &DevPanel::secretTaps)
        .Field("secretSeconds", &DevPanel::secretSeconds)
        .Method("Open", &DevPanel::Open)
        .Method("Close", &DevPanel::Close)
        .Method("Toggle", &DevPanel::Toggle)
        .Method("SecretTap", &DevPanel::SecretTap);
}

}  // namespace twofold
