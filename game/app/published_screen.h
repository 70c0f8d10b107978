#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace game {

// A screen or dialog the script driver reports publishes what a player reads on it: its entries
// of the driver's `state.screens`, each one object keyed by the screen's kind ({"offer": {...}},
// {"map": {...}}, {"InfoWindow": {...}}, ...), and whether a tap on it acts now. The driver and
// the autoplay bot read the screens through this alone, so a screen's class can change without
// breaking them. A publishing class is a component that also derives from this interface; it
// publishes nothing while it shows nothing.
class PublishedScreen {
public:
    using Json = nlohmann::ordered_json;

    // Where an entry stands in `state.screens`, first to last.
    enum class Place { Diagnostics, Advert, Offer, Map, ModalWindow, Terms, Options, Rating, Info };
    struct Entry {
        Place place;
        Json screen;  // {kind: the values a player reads on it}
    };
    // One entry of a shown screen, as the driver and the bot find it.
    struct Shown {
        Json screen;
        bool takesTaps = true;
        std::vector<std::string> buttons;
        engine::Ref<engine::Component>
            owner;  // the publishing component, for telling screens apart
    };

    virtual ~PublishedScreen() = default;

    // Appends this screen's entries; none while it shows nothing.
    virtual void Publish(std::vector<Entry>& entries) const = 0;
    // Whether a tap on it acts now: false while it opens, closes or slides in.
    virtual bool TakesTaps() const { return true; }
    // The `ui` names of the buttons of its own that show now, for a bot that taps them.
    virtual std::vector<std::string> ShownButtons() const { return {}; }

    // The entries of every active screen of `world`: by place, and within one place in the
    // order of the world's objects.
    static std::vector<Shown> ShownScreens(const engine::World& world);
    // The same as `state.screens` prints them: an array of the entries' objects.
    static Json Describe(const engine::World& world);
};

// Whether the component's object is shown; a missing component is not.
bool IsShown(const engine::Component* c);

}  // namespace game
