#pragma once
// UIManager: the menu holder. Shows the player's coins in the menu's counter and names the screens
// of the menu layer, among them the object carrying the black fade the level manager uses.
//
// One per scene, reached as Singleton<UIManager>::Instance(). The counter is written each time the
// component is enabled and whenever a layout binding calls RenewMoneyCount (the result screens'
// buttons do, after the coins are paid).
#include <string>

#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace twofold {

class UIManager : public Behaviour {
    TF_OBJECT(UIManager, Behaviour)
public:
    // ---- Layout fields ----
    Ref<Text> moneyCount;                   // the menu's coin counter
    Ref<GameObject> canvasFortune;          // the fortune wheel screen
    Ref<GameObject> canvasShop;             // the shop screen
    Ref<GameObject> canvasMenu;             // the menu screen
    Ref<GameObject> chestRandom;            // the random-chest screen
    Ref<GameObject> blackBackground;        // a black background
    Ref<GameObject> blackBackgroundCanvas;  // carries the CanvasEffectManager of level switches

    // ---- Operations ----
    void RenewMoneyCount();  // the saved coins as a plain decimal number

    // "" when the coin counter is set (the screens and the fade's object may come from the scene)
    std::string Validate() const;

    void OnEnable() override;

    static void Reflect(TypeBuilder<UIManager>& t);
};

}  // namespace twofold
