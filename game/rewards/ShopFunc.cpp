#include "game/rewards/ShopFunc.h"

#include <variant>

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/StorageManager.h"
#include "game/rewards/ItemStorage.h"
#include "game/rewards/PlayerInventory.h"

namespace twofold {

namespace {
const Color kUnaffordableTint{0.42f, 0.42f, 0.42f, 0.85f};
const Color kPriceColor = Color::White();
const Color kMissingPriceColor{1.0f, 0.42f, 0.42f, 1};
}  // namespace

void ShopFunc::OnEnable() {
    ShopInit();
    RenewMoneyCount();
    ShowWhy(false);
    whyLeft_ = 0;
    // Run at once so that tints and prices are right as soon as the shop appears.
    Update();
}

// The first GetPay binding with an integer argument wins. Without one the result is -1, which a
// balance of 0 or more covers, so such a button keeps its normal tint and the label text from the
// layout.
int ShopFunc::PriceOf(const Button& buyButton) {
    for (const EventBinding& b : buyButton.onClick.bindings)
        if (b.method == "GetPay")
            if (const int* price = std::get_if<int>(&b.argument.value)) return *price;
    return -1;
}

bool ShopFunc::Affordable(size_t product) const {
    if (product >= buyButtons.size() || !buyButtons[product]) return false;
    return InstanceOf<StorageManager>().CurrentMoneyIndex() >= PriceOf(*buyButtons[product]);
}

void ShopFunc::Update() {
    for (size_t i = 0; i < buyButtons.size(); ++i) {
        Button* button = buyButtons[i].Get();
        if (!button) continue;
        const bool reach = Affordable(i);
        Text* label = nullptr;
        if (Transform* price = button->transform().Find("Price")) label = price->gameObject().GetComponent<Text>();
        const Color tint = reach ? Color::White() : kUnaffordableTint;
        // This runs every frame, so the tint is applied only when it changes.
        if (!(button->normalColor == tint)) {
            button->normalColor = tint;
            button->ApplyTint();
        }
        if (!label) continue;
        label->color = reach ? kPriceColor : kMissingPriceColor;
        // The label shows what a tap charges, whatever the layout's text says.
        if (const int cost = PriceOf(*button); cost >= 0) label->text = std::to_string(cost);
    }
    // Unscaled time lets the message expire even while the game's time scale is 0.
    if (whyLeft_ > 0 && (whyLeft_ -= Time::unscaledDeltaTime) <= 0) ShowWhy(false);
}

void ShopFunc::ShowWhy(bool show) {
    if (GameObject* panel = whyPanel ? whyPanel.Get() : (why ? &why->gameObject() : nullptr)) panel->SetActive(show);
}

void ShopFunc::ShopInit() {
    PlayerInventory& inventory = InstanceOf<PlayerInventory>();
    // Products and buttons are paired by index. Buttons of owned items are only switched off here;
    // nothing in this class switches one back on.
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
    if (storage.CurrentMoneyIndex() < currentPrice) {
        // A price of 85 against 84 coins gives "Need 1 more coin". A refusal takes no coins and
        // does not set allowBuy.
        const int missing = currentPrice - storage.CurrentMoneyIndex();
        if (why) {
            why->text = "Need " + std::to_string(missing) + (missing == 1 ? " more coin" : " more coins");
            ShowWhy(true);
            whyLeft_ = whySeconds;
        }
        return;
    }
    // The coin counter is not redrawn here; RenewMoneyCount does that and can be bound to the same
    // button.
    storage.AddMoney(-currentPrice);
    allowBuy = true;
    WriteLogPrice(std::to_string(currentPrice));
    purchasesPrice = currentPrice;
}

void ShopFunc::GetItem(Ref<GameObject> item) {
    if (!allowBuy) return;
    const int id = ItemStorage::ItemId(item.Get());
    InstanceOf<PlayerInventory>().SearchForItem(id);
    WriteLogItem(item->name);
    Audio::Play(buySound);
    AnalyticsManager& analytics = InstanceOf<AnalyticsManager>();
    analytics.SpendResourcesStats("Coins", float(purchasesPrice), item->name, std::to_string(id));
    analytics.SpendResourcesAppEvent("Coins", float(purchasesPrice), item->name, std::to_string(id));
    purchasesPrice = 0;
}

void ShopFunc::DeactivateButton(Ref<Button> buyButton) {
    if (!allowBuy) return;
    buyButton->interactable = false;
    // This ends the purchase. Run before GetItem, it would leave the coins taken and the item not
    // granted.
    allowBuy = false;
}

void ShopFunc::WriteLogPrice(const std::string& itemPrice) { Log::Info("Shop - Price: " + itemPrice); }
void ShopFunc::WriteLogItem(const std::string& boughtItem) { Log::Info("Shop - Item: " + boughtItem); }
void ShopFunc::WriteLogMoneyLeft(const std::string& moneyLeft) { Log::Info("Shop - Money left: " + moneyLeft); }

std::string ShopFunc::Validate() const {
    // Extra buttons are accepted, since ShopInit looks up one button for each product and Update
    // handles the buttons on their own.
    if (buyButtons.size() < allProducts.size())
        return "buyButtons: one buy button per product is needed (" + std::to_string(allProducts.size()) +
               " products, " + std::to_string(buyButtons.size()) + " buttons)";
    return "";
}

void ShopFunc::Reflect(TypeBuilder<ShopFunc>& t) {
    using Self = ShopFunc;
    t.Field("moneyCount", &Self::moneyCount)
        .Field("buySound", &Self::buySound)
        .Names("sound")
        .Field("allProducts", &Self::allProducts)
        .Field("buyButtons", &Self::buyButtons)
        .Field("why", &Self::why)
        .Field("whyPanel", &Self::whyPanel)
        .Field("whySeconds", &Self::whySeconds)
        .Method("GetPay", &Self::GetPay)
        .Method("GetItem", &Self::GetItem)
        .Method("DeactivateButton", &Self::DeactivateButton)
        .Method("RenewMoneyCount", &Self::RenewMoneyCount);
}

}  // namespace twofold
