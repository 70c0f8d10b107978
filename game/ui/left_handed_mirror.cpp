/*
 * Keeps the element's side in step with the left-handed option, once on waking and again after
 * each change of the accessibility options.
 */
#include "game/ui/left_handed_mirror.h"

#include "engine/ui/rect_transform.h"
#include "game/app/accessibility.h"

namespace game {

void LeftHandedMirror::Awake() {
    subscription_ = Accessibility::Subscribe({this, &LeftHandedMirror::OnOptionsChanged});
    OnOptionsChanged();
}

void LeftHandedMirror::OnOptionsChanged() {
    // Flip is a toggle, so a notice that leaves this option unchanged must not reach it.
    if (Accessibility::Current().leftHanded != mirrored_) {
        Flip();
    }
}

void LeftHandedMirror::Flip() {
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(transform());
    if (!rect) {
        return;
    }
    // Saved because the next line overwrites it: anchors 0.7 and 0.9 become 0.1 and 0.3, still in
    // ascending order.
    const float minX = rect->anchorMin.x;
    rect->anchorMin.x = 1 - rect->anchorMax.x;
    rect->anchorMax.x = 1 - minX;
    rect->pivot.x = 1 - rect->pivot.x;
    rect->anchoredPosition.x = -rect->anchoredPosition.x;
    mirrored_ = !mirrored_;
}

}  // namespace game
