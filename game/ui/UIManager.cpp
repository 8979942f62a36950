/*
 * Copies the saved coins into one label when the component is enabled or a caller asks. Between
 * those moments the label does not follow the balance, so code that changes the coins has to call
 * RenewMoneyCount afterwards.
 */
#include "game/ui/UIManager.h"

#include <string>

#include "game/core/StorageManager.h"

namespace twofold {

void UIManager::OnEnable() { RenewMoneyCount(); }

void UIManager::RenewMoneyCount() {
    // Needs moneyCount to be set, which Validate reports on.
    moneyCount->text = std::to_string(InstanceOf<StorageManager>().CurrentMoneyIndex());
}

std::string UIManager::Validate() const { return moneyCount ? "" : "moneyCount is not set (the coin counter label)"; }

void UIManager::Reflect(TypeBuilder<UIManager>& t) {
    t.Field("moneyCount", &UIManager::moneyCount)
        .Field("canvasFortune", &UIManager::canvasFortune)
        .Field("canvasShop", &UIManager::canvasShop)
        .Field("canvasMenu", &UIManager::canvasMenu)
        .Field("chestRandom", &UIManager::chestRandom)
        .Field("blackBackground", &UIManager::blackBackground)
        .Field("blackBackgroundCanvas", &UIManager::blackBackgroundCanvas)
        .Method("RenewMoneyCount", &UIManager::RenewMoneyCount);
}

}  // namespace twofold
