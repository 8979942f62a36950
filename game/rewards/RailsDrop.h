#pragma once
// RailsDrop: a drop source that hands items out in a fixed order, the rail of the configuration's
// RailsDropSettings (railsDropObjects from position railsDropIndex).
//
// The rail and the position are read when the component wakes; after each drop its own position
// and the configuration's advance together, and both start over at 0 after the last item. The
// position lives in memory only: each launch starts from the configured one.
//
// Bound in screen layouts: GetItemRailFortuneWheel to the wheel's spin button, GetItemRailChest to
// the single chest's open button. Both report the source "RailsDrop"; the log line names the screen:
// "RailsDrop - FortuneWheel, Item: <name>" or "RailsDrop - Chest, Item: <name>".
#include <string>
#include <vector>

#include "game/core/Common.h"

namespace twofold {

class RailsDrop : public Behaviour {
    TF_OBJECT(RailsDrop, Behaviour)
public:
    // ---- Computed ----
    std::vector<Ref<GameObject>> allRailsDropObjects;  // copy of the configured rail
    int allRailsDropIndex = 0;                         // index of the next item on the rail

    void RailsDropInit();  // copies the rail and the position from the configuration

    // ---- Drops (bound to buttons) ----
    void GetItemRailFortuneWheel();  // grant, spin the wheel to the item, advance
    void GetItemRailChest();         // grant, advance

    void WriteLog(const std::string& dropMethod, const std::string& droppedItem);

    void Awake() override;  // RailsDropInit()

    static void Reflect(TypeBuilder<RailsDrop>& t);

private:
    GameObject* Drop(const char* screen);  // the shared steps; the dropped item or nullptr
};

}  // namespace twofold
