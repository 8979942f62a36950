#include "engine/ui/UiModule.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"

namespace tf {

void RegisterUiTypes() {
    TypeOf<Canvas>();
    TypeOf<CanvasGroup>();
    TypeOf<Graphic>();
    TypeOf<Image>();
    TypeOf<Text>();
    TypeOf<PointerHandler>();
    TypeOf<Selectable>();
    TypeOf<Button>();
    TypeOf<Slider>();
    TypeOf<SafeArea>();
}

void InstallUiSystems(World& world) {
    RegisterUiTypes();
    if (!world.GetSystem<UILayout>()) world.AddSystem(std::make_unique<UILayout>()).AdoptCanvases(world);
    // Looked up after the line above, so the pointer is the world's layout whether it was just
    // added or already there.
    if (!world.GetSystem<EventSystem>()) world.AddSystem(std::make_unique<EventSystem>(world.GetSystem<UILayout>()));
}

void ForEachUiGraphic(World& world, const std::function<void(const Canvas&, const Graphic&)>& fn) {
    const UILayout* layout = world.GetSystem<UILayout>();
    if (!layout) return;
    for (const Canvas* c : layout->Canvases())
        for (const Graphic* g : c->graphics()) fn(*c, *g);
}

}  // namespace tf
