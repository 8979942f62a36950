#pragma once
// The UI module: canvases, layout rectangles, images, labels, buttons, sliders and the pointer.
//
//   Canvas, CanvasGroup          roots of UI (screen or world space) and branch-wide fades/locks
//   Graphic: Image, Text         what is drawn (colour, sprite, fill, rounded corners; labels)
//   Selectable: Button, Slider   what reacts to the pointer (onClick, onValueChanged: Event)
//   PointerHandler               base for components that want pointer events on their element
//   UILayout                     Phase::Input, Cameras (+ EndOfFrame): rectangles and draw order
//   EventSystem                  Phase::Input: hit tests, presses, clicks; IsPointerOverUI()
//
// The renderer walks what to draw without knowing the layout rules:
//   for (Canvas* c : world.GetSystem<UILayout>()->Canvases())     // bottom first
//       for (Graphic* g : c->graphics()) {                        // bottom first
//           auto corners = g->WorldCorners();  Color col = g->EffectiveColor();
//           if (auto* img = dynamic_cast<Image*>(g)) ...  else if (auto* txt = dynamic_cast<Text*>(g)) ...
//       }
// or with ForEachUiGraphic below. Screen-space corners are pixels, origin bottom left.
#include <functional>

#include "engine/core/World.h"

namespace tf {

class Canvas;
class Graphic;

void RegisterUiTypes();               // makes every component type of the module known to layouts
void InstallUiSystems(World& world);  // adds UILayout, then EventSystem (once each)

// Calls fn for every graphic to draw, bottom first, with its root canvas.
void ForEachUiGraphic(World& world, const std::function<void(const Canvas&, const Graphic&)>& fn);

}  // namespace tf
