/*
 * Answers questions about the UI as it stands on the screen: whether a point hits it, what the
 * elements are, and where a named one is. DescribeUi runs the layout, then judges the listed
 * elements one by one from their rectangles and components; its test for reachability casts a ray
 * against the layout just made. LocateUi builds on that description and picks the best match for a
 * name.
 */
#include "engine/ui/ui_query.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/tap_receiver.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {
// The order decides when an object carries several components: a button with an image on the same
// object is a "Button", not an "Image".
std::string KindOf(const GameObject& object) {
    if (object.GetComponent<Button>()) {
        return "Button";
    }
    if (object.GetComponent<Slider>()) {
        return "Slider";
    }
    if (object.GetComponent<TapReceiver>()) {
        return "TapReceiver";
    }
    if (object.GetComponent<Text>()) {
        return "Text";
    }
    if (object.GetComponent<Image>()) {
        return "Image";
    }
    if (object.GetComponent<Canvas>()) {
        return "Canvas";
    }
    return "Rect";
}

// A text on the object itself wins, even when it is empty. Only controls borrow a label from
// below, so a panel does not report the text of something inside it.
std::string TextOf(const GameObject& object, bool control) {
    if (const Text* own = object.GetComponent<Text>()) {
        return own->text();
    }
    if (control) {
        if (const Text* label = object.GetComponentInChildren<Text>()) {
            return label->text();
        }
    }
    return "";
}

// One live component is enough, so a disabled button beside an enabled one does not hide it. A tap
// receiver needs only to be enabled.
bool IsInteractable(const GameObject& object) {
    for (Button* button : object.GetComponents<Button>()) {
        if (button->isActiveAndEnabled() && button->interactable) {
            return true;
        }
    }
    for (Slider* slider : object.GetComponents<Slider>()) {
        if (slider->isActiveAndEnabled() && slider->interactable) {
            return true;
        }
    }
    for (TapReceiver* receiver : object.GetComponents<TapReceiver>()) {
        if (receiver->isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

bool IsShown(const UiElement& element, glm::vec2 screen) {
    // The comparisons are strict: an element that merely touches the screen's edge, or has no
    // width or height, is not shown.
    const bool onScreen = element.max.x > 0 && element.max.y > 0 && element.min.x < screen.x &&
                          element.min.y < screen.y && element.max.x > element.min.x &&
                          element.max.y > element.min.y;
    if (!onScreen || element.groupColor.a <= 0) {
        return false;
    }
    const std::vector<Graphic*> graphics = element.object->GetComponents<Graphic>();
    // An object without graphics counts as shown by its rectangle alone. One that has graphics
    // needs at least one that is live and yields a draw item.
    if (graphics.empty()) {
        return true;
    }
    const Placement placement{element.min, element.max, element.scale, element.groupColor};
    for (const Graphic* graphic : graphics) {
        UiDrawItem item;
        if (graphic->isActiveAndEnabled() && graphic->MakeDrawItem(placement, item)) {
            return true;
        }
    }
    return false;
}

bool Reaches(const UiSystem& system, const UiElement& element) {
    // Only the centre is tried, so an element covered at its edges can still be reachable. A hit
    // on something below the element counts for it, such as a label that takes the pointer on a
    // button.
    GameObject* hit = system.RaycastLaidOut((element.min + element.max) * 0.5f);
    return hit && hit->transform()->IsChildOf(element.object->transform());
}
}  // namespace

bool IsPointerOverUi(glm::vec2 screenPoint) {
    UiSystem& system = UiSystem::Get();
    // Laid out first, so that the point is tested against the tree as it is now.
    system.Layout();
    return system.Raycast(screenPoint) != nullptr;
}

std::vector<UiElementInfo> DescribeUi() {
    UiSystem& system = UiSystem::Get();
    const ScreenState& screenState = system.engine().screen;
    const glm::vec2 screen(static_cast<float>(screenState.width),
                           static_cast<float>(screenState.height));
    std::vector<UiElementInfo> out;
    for (const UiElement& element : system.Layout()) {
        // The reference may have lost its object, and such an element is left out.
        const GameObject* object = element.object.get();
        if (!object) {
            continue;
        }
        UiElementInfo info;
        info.name = object->name;
        info.kind = KindOf(*object);
        const bool control =
            info.kind == "Button" || info.kind == "Slider" || info.kind == "TapReceiver";
        info.text = TextOf(*object, control);
        info.shown = IsShown(element, screen);
        info.interactable = IsInteractable(*object);
        info.reachable = Reaches(system, element);
        info.min = element.min;
        info.max = element.max;
        out.push_back(std::move(info));
    }
    return out;
}

std::optional<glm::vec2> LocateUi(std::string_view name) {
    const UiElementInfo* best = nullptr;
    // Reachable beats shown, and shown beats merely present.
    auto rank = [](const UiElementInfo& info) { return info.reachable ? 2 : info.shown ? 1 : 0; };
    // Held in a local until the end, because `best` points into it.
    const std::vector<UiElementInfo> elements = DescribeUi();
    for (const UiElementInfo& info : elements) {
        // With >=, the later of two equal matches wins, which is the one drawn further in front.
        if (info.name == name && (!best || rank(info) >= rank(*best))) {
            best = &info;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    // The same centre that the reachability test used. An element that is not shown still gets a
    // position, so a result does not mean it can be seen.
    return (best->min + best->max) * 0.5f;
}

}  // namespace engine::ui
