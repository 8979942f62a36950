#pragma once
// CoinPops: the "+N" that rises where coins were earned on the track (a punched enemy, a coin
// picked up) and fades. A few labels on world-space canvases are made once from the template and
// taken in turn, so a pop costs no allocation. Coins earned within gatherSeconds of the last pop
// add up in that one label ("+1", then "+2" from the next coin) instead of stacking up labels.
#include <vector>

#include "engine/ui/Text.h"
#include "game/core/Common.h"

namespace twofold {

class CoinPops : public Behaviour {
    TF_OBJECT(CoinPops, Behaviour)
public:
    // ---- Layout fields ----
    Ref<GameObject> popTemplate;  // a world-space canvas with a Text below it (a prefab asset)
    int poolSize = 8;
    float rise = 1.6f;            // world units the label rises
    float seconds = 0.8f;         // its flight and fade
    float gatherSeconds = 0.45f;  // coins this soon after the last pop add to it

    // ---- Operations ----
    void Show(Vector3 worldPosition, int amount);
    void ShowText(Vector3 worldPosition, const std::string& label, Color color);  // any short label
    // A label that rises from offset above a moving thing and keeps up with it (the runner's "÷2").
    void ShowTextOn(Transform& carrier, Vector3 offset, const std::string& label, Color color);
    static void TextAtWorld(Vector3 worldPosition, const std::string& label, Color color);
    static void TextOn(Transform& carrier, Vector3 offset, const std::string& label, Color color);
    static void AtWorld(Vector3 worldPosition, int amount);  // on the scene's CoinPops, if any

    std::string Validate() const;  // "" when the template is set

    void Awake() override;  // the pool

    static void Reflect(TypeBuilder<CoinPops>& t);

private:
    struct Pop {
        Ref<GameObject> root;
        Ref<Text> text;
    };
    void Launch(Transform* carrier, Vector3 start, const std::string& label, Color color);
    std::vector<Pop> pool_;
    size_t next_ = 0;
    Color coinColor_;        // the template's own colour, kept for the "+N"
    int lastCoinPop_ = -1;   // the pool slot of the last "+N", while it may still gather
    int lastCoinTotal_ = 0;  // what it shows
    float lastCoinTime_ = 0;
};

}  // namespace twofold
