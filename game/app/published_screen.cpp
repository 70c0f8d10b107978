/*
 * Collects what the world's screens publish into one list ordered by place, which Describe reduces
 * to a JSON array. ShownScreens pairs every entry with its screen's tap state and buttons before
 * it sorts.
 */
#include "game/app/published_screen.h"

#include <algorithm>
#include <utility>

namespace game {

std::vector<PublishedScreen::Shown> PublishedScreen::ShownScreens(const engine::World& world) {
    struct Found {
        Entry entry;
        bool takesTaps;
        std::vector<std::string> buttons;
        engine::Component* owner;
    };
    std::vector<Found> found;
    for (PublishedScreen* screen : world.FindObjectsOfType<PublishedScreen>()) {
        std::vector<Entry> entries;
        screen->Publish(entries);
        for (Entry& entry : entries) {
            // The cast crosses from the interface to the component side of the same object and
            // gives null if there is none.
            found.push_back({std::move(entry), screen->TakesTaps(), screen->ShownButtons(),
                             dynamic_cast<engine::Component*>(screen)});
        }
    }
    // Stability matters: entries of equal place keep the order they were collected in.
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.entry.place < b.entry.place; });
    std::vector<Shown> shown;
    shown.reserve(found.size());
    for (Found& f : found) {
        shown.push_back({std::move(f.entry.screen), f.takesTaps, std::move(f.buttons), f.owner});
    }
    return shown;
}

PublishedScreen::Json PublishedScreen::Describe(const engine::World& world) {
    Json screens = Json::array();
    for (Shown& shown : ShownScreens(world)) {
        screens.push_back(std::move(shown.screen));
    }
    return screens;
}

bool IsShown(const engine::Component* c) {
    return c && c->gameObject()->activeInHierarchy();
}

}  // namespace game
