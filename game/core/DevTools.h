#pragma once
// DevTools: whether the development tools are on: the development keys (the secondary button locks
// every item, C resets the daily reward clock, 5 pays into the piggy bank) and the developer's
// panel (F1, five quick taps on the level counter). They are on in development builds (the desktop
// build by default) and wherever the host runs with --dev (?dev=1 on the page); a release build
// (TWOFOLD_DEV_TOOLS off: the browser page, a phone build) leaves them out, so a player cannot
// clear their coins or farm daily rewards by chance.
namespace twofold::DevTools {

bool Enabled();
void SetEnabled(bool on);  // the host, before the scene loads
bool BuildDefault();       // what this build turns them to without --dev

}  // namespace twofold::DevTools
