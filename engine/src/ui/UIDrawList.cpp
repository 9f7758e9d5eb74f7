/*
 * Flattens the canvases into a list of graphics to draw, in the order the canvases and their trees
 * are walked. Each canvas is walked twice: first to note tints and carets by graphic, then to emit
 * one item per active graphic with those notes applied. Without an event system the list is left
 * empty.
 */
#include "eng/ui/UIDrawList.h"

#include <unordered_map>

#include "eng/core/GameObject.h"
#include "eng/ui/Canvas.h"
#include "eng/ui/Graphic.h"
#include "eng/ui/InputField.h"
#include "eng/ui/Selectable.h"
#include "eng/ui/Text.h"
#include "eng/ui/UIEventSystem.h"
#include "ui/UIWalk.h"

namespace eng {
namespace {
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

void CollectDrawList(std::vector<UIDrawItem>& out) {
  out.clear();
  UIEventSystem* system = UIEventSystem::Find();
  if (!system) return;
  for (Canvas* canvas : system->canvases()) {
    // Controls tint a graphic that may lie anywhere in the tree, so they are gathered first.
    std::unordered_map<const Graphic*, Color> tints;
    std::unordered_map<const Graphic*, int> carets;
    WalkCanvas(*canvas, [&](const UIVisit& v) {
      for (Selectable* s : v.object->GetComponents<Selectable>()) {
        if (!s->enabled()) continue;
        // If several controls share a graphic, the one visited last sets its tint.
        if (Graphic* g = s->targetGraphic()) tints[g] = s->currentTint();
        if (auto* f = dynamic_cast<InputField*>(s); f && f->isFocused())
          if (Text* t = f->textComponent()) carets[t] = f->caretPosition();
      }
    });
    WalkCanvas(*canvas, [&](const UIVisit& v) {
      for (Graphic* g : v.object->GetComponents<Graphic>()) {
        if (!g->isActiveAndEnabled()) continue;
        UIDrawItem item;
        item.graphic = g;
        // The rectangle and scale come from the visit's frame, which spares a climb through the
        // parents for each graphic.
        item.rect = v.frame.ScreenRect();
        item.clip = v.clip;
        item.scale = v.frame.scale;
        item.color = g->color();
        // The tint multiplies the graphic's own colour, alpha included, so white leaves it
        // unchanged.
        if (auto t = tints.find(g); t != tints.end()) item.color = Multiply(item.color, t->second);
        if (auto c = carets.find(g); c != carets.end()) item.caret = c->second;
        out.push_back(item);
      }
    });
  }
}

}  // namespace eng
