// The "+N" over the track: coins taken in a quick row add up in one label; other labels keep theirs.
#include <algorithm>

#include "GameTestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ui/CoinPops.h"

namespace twofold {
namespace {

class CoinPopsTest : public GameTestWorld {
protected:
    CoinPops* MakePops() {
        GameObject* tmpl = world().CreateObject("Pop", nullptr, true);
        tmpl->AddComponent<Canvas>();
        world().CreateObject("Label", &tmpl->transform(), true)->AddComponent<Text>();
        tmpl->SetActive(false);
        auto* pops = world().CreateObject("CoinPops")->AddComponent<CoinPops>();
        pops->popTemplate = tmpl;
        pops->poolSize = 3;
        pops->Awake();
        return pops;
    }
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (Component* c : world().FindObjectsOfType(TypeOf<Text>()))
            if (c->gameObject().activeInHierarchy()) out.push_back(static_cast<Text*>(c)->text);
        return out;
    }
};

TEST_F(CoinPopsTest, CoinsInAQuickRowAddUpInOneLabel) {
    CoinPops* pops = MakePops();
    pops->Show({0, 1, 10}, 1);
    RunFor(0.2f);
    pops->Show({0, 1, 12}, 1);
    RunFor(0.2f);
    pops->Show({0, 1, 14}, 2);
    EXPECT_EQ(Shown(), std::vector<std::string>{"+4"});
    RunFor(0.1f);
    pops->ShowText({0, 2, 15},
                   "\u00F7"
                   "2",
                   Color::White());
    EXPECT_EQ(Shown().size(), 2u) << "another label rises beside the coins'";
    RunFor(0.8f);  // past the gathering time: the next coin starts a label of its own
    pops->Show({0, 1, 30}, 1);
    auto shown = Shown();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "+1"), shown.end());
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "+4"), 0) << "the old sum is gone with its label";
}

}  // namespace
}  // namespace twofold
