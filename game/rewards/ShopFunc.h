#pragma once
// ShopFunc: the shop. Each product has a buy button whose layout binding passes its price:
//   GetPay(price)  GetItem(its product)  DeactivateButton(itself)  RenewMoneyCount()
// A payment goes through only when the money suffices; the item is then granted through
// PlayerInventory::SearchForItem, the purchase reported ("Coins", price, item name, identifier)
// and the button disabled. Products already owned have their buy buttons disabled each time the
// shop is shown. A buy button the money does not reach is greyed with its price in red (followed
// every frame, so it changes as the coins do; the "Price" label under each buy button always shows
// the price its binding charges) yet stays tappable: its tap pays nothing and the `why`
// label says for a moment how many coins are missing ("Need 120 more coins"). Log lines: "Shop - Price: 50", "Shop -
// Item: Red Cap", "Shop - Money left: 10".
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace twofold {

class ShopFunc : public Behaviour {
    TF_OBJECT(ShopFunc, Behaviour)
public:
    // ---- Layout fields ----
    Ref<Text> moneyCount;                      // the player's money
    std::vector<Ref<GameObject>> allProducts;  // the items for sale
    std::vector<Ref<Button>> buyButtons;       // their buy buttons, same order
    Ref<Text> why;                             // optional: what a refused purchase lacks
    Ref<GameObject> whyPanel;                  // optional: shown with it (else the label's own object)
    float whySeconds = 1.8f;
    std::string buySound = "buy";  // an item bought (a sound name; "" is silent)

    // ---- Computed ----
    bool allowBuy = false;   // a payment went through and its button is not yet disabled
    int purchasesPrice = 0;  // the price just paid, 0 otherwise

    // ---- Buy button steps (bound in the layout) ----
    void GetPay(int currentPrice);                 // takes the price if the money suffices
    void GetItem(Ref<GameObject> item);            // grants the item if the payment went through
    void DeactivateButton(Ref<Button> buyButton);  // disables the button after a payment
    void RenewMoneyCount();                        // the money as decimal text

    // ---- Shown ----
    void ShopInit();  // disables the buy buttons of owned products

    void WriteLogPrice(const std::string& itemPrice);
    void WriteLogItem(const std::string& boughtItem);
    void WriteLogMoneyLeft(const std::string& moneyLeft);

    static int PriceOf(const Button& buyButton);  // the GetPay argument of its binding, -1 if none
    bool Affordable(size_t product) const;        // the money reaches that product's price

    std::string Validate() const;  // "" when every product has its button
    void OnEnable() override;      // ShopInit(), RenewMoneyCount()
    void Update() override;        // the price tints and the refusal's countdown

    static void Reflect(TypeBuilder<ShopFunc>& t);

private:
    void ShowWhy(bool show);
    float whyLeft_ = 0;
};

}  // namespace twofold
