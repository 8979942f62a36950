#include "game/rewards/ShopFunc.h"

#include "game/core/AnalyticsManager.h"
#include "game/core/StorageManager.h"
#include "game/rewards/ItemStorage.h"
#include "game/rewards/PlayerInventory.h"

namespace twofold {

void ShopFunc::OnEnable() {
    ShopInit();
    RenewMoneyCount();
}

void ShopFunc::ShopInit() {
    PlayerInventory& inventory = InstanceOf<PlayerInventory>();
    for (size_t i = 0; i < allProducts.size(); ++i)
        if (inventory.CheckAccessItemInf(ItemStorage::ItemId(allProducts[i].Get())))
            At(buyButtons, static_cast<long long>(i))->interactable = false;
}

void ShopFunc::RenewMoneyCount() {
    const std::string money = std::to_string(InstanceOf<StorageManager>().CurrentMoneyIndex());
    moneyCount->text = money;
    WriteLogMoneyLeft(money);
}

void ShopFunc::GetPay(int currentPrice) {
    purchasesPrice = 0;
    StorageManager& storage = InstanceOf<StorageManager>();
    if (storage.CurrentMoneyIndex() < currentPrice) return;
    storage.SetCurrentMoneyIndex(storage.CurrentMoneyIndex() - currentPrice);
    allowBuy = true;
    WriteLogPrice(std::to_string(currentPrice));
    purchasesPrice = currentPrice;
}

void ShopFunc::GetItem(Ref<GameObject> item) {
    if (!allowBuy) return;
    const int id = ItemStorage::ItemId(item.Get());
    InstanceOf<PlayerInventory>().SearchForItem(id);
    WriteLogItem(item->name);
    AnalyticsManager& analytics = InstanceOf<AnalyticsManager>();
    analytics.SpendResourcesStats("Coins", float(purchasesPrice), item->name, std::to_string(id));
    analytics.SpendResourcesAppEvent("Coins", float(purchasesPrice), item->name, std::to_string(id));
    purchasesPrice = 0;
}

void ShopFunc::DeactivateButton(Ref<Button> buyButton) {
    if (!allowBuy) return;
    buyButton->interactable = false;
    allowBuy = false;
}

void ShopFunc::WriteLogPrice(const std::string& itemPrice) { Log::Info("Shop - Price: " + itemPrice); }
void ShopFunc::WriteLogItem(const std::string& boughtItem) { Log::Info("Shop - Item: " + boughtItem); }
void ShopFunc::WriteLogMoneyLeft(const std::string& moneyLeft) { Log::Info("Shop - Money left: " + moneyLeft); }

std::string ShopFunc::Validate() const {
    if (buyButtons.size() < allProducts.size())
        return "buyButtons: one buy button per product is needed (" + std::to_string(allProducts.size()) +
               " products, " + std::to_string(buyButtons.size()) + " buttons)";
    return "";
}

void ShopFunc::Reflect(TypeBuilder<ShopFunc>& t) {
    using Self = ShopFunc;
    t.Field("moneyCount", &Self::moneyCount)
        .Field("allProducts", &Self::allProducts)
        .Field("buyButtons", &Self::buyButtons)
        .Method("GetPay", &Self::GetPay)
        .Method("GetItem", &Self::GetItem)
        .Method("DeactivateButton", &Self::DeactivateButton)
        .Method("RenewMoneyCount", &Self::RenewMoneyCount);
}

}  // namespace twofold
