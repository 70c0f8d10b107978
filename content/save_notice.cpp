/*
 * Builds three nested objects under the given canvas root: a stretched host carrying the notice
 * component, a dark strip pinned near the bottom, and a text line filling the strip. The component
 * receives the strip as its panel, and the strip starts inactive, so switching that one object
 * shows or hides background and text together.
 */
#include "content/save_notice.h"

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/localization/loc_base.h"
#include "game/state/unsaved_progress_notice.h"

namespace content {

namespace {

using engine::GameObject;
using engine::ui::RectTransform;

// Reference units of the 1080 x 1920 canvas.
constexpr glm::vec2 kStripSize{760, 72};
constexpr float kStripBottom = 150;  // clear of the bottom edge and the banner advert
constexpr glm::vec4 kStripColor{0.35f, 0.05f, 0.05f, 0.82f};
constexpr glm::vec4 kTextColor{1, 1, 1, 1};

}  // namespace

game::UnsavedProgressNotice* BuildSaveNotice(RectTransform* canvasRoot) {
    GameObject* host = GameObject::CreateWith<RectTransform>("SaveNotice", canvasRoot);
    static_cast<RectTransform*>(host->transform())->Stretch();
    auto* notice = host->AddComponent<game::UnsavedProgressNotice>();

    GameObject* strip = GameObject::CreateWith<RectTransform>("SaveNoticeStrip", host->transform());
    static_cast<RectTransform*>(strip->transform())->Pin({0.5f, 0}, kStripSize, {0, kStripBottom});
    auto* background = strip->AddComponent<engine::ui::Image>();
    background->color = kStripColor;
    background->raycastTarget = false;

    GameObject* line = GameObject::CreateWith<RectTransform>("SaveNoticeText", strip->transform());
    static_cast<RectTransform*>(line->transform())->Stretch();
    auto* text = line->AddComponent<engine::ui::Text>();
    text->SetText("Progress not saved yet - retrying");
    text->shrinkToFit = true;
    line->AddComponent<game::LocLabel>("SaveNotice");
    text->fontSize = 36;
    text->color = kTextColor;

    notice->panel = strip;
    // Only the strip is switched off: the host stays active, so the component on it can still run
    // and bring the strip back.
    strip->SetActive(false);
    return notice;
}

}  // namespace content
