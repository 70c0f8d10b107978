/*
 * Checks how published screens are ordered, filtered and printed, by placing fake screens in the
 * fixture's world and comparing the JSON text and the collected entries.
 */
#include "game/app/published_screen.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace game {
namespace {

// Publishes what it is told, where it is told.
class FakeScreen : public engine::Behaviour, public PublishedScreen {
public:
    std::vector<Entry> publishes;
    bool ready = true;

    void Publish(std::vector<Entry>& entries) const override {
        entries.insert(entries.end(), publishes.begin(), publishes.end());
    }
    bool TakesTaps() const override { return ready; }
};

class PublishedScreenTest : public engine::testing::EngineTest {
protected:
    FakeScreen* Screen(std::vector<PublishedScreen::Entry> entries) {
        auto* screen = engine::GameObject::Create("Screen")->AddComponent<FakeScreen>();
        screen->publishes = std::move(entries);
        return screen;
    }
    static PublishedScreen::Entry At(PublishedScreen::Place place, const std::string& kind,
                                     int value) {
        // The nested braces make an object with one key, so kind "offer" and value 3 print as
        // {"offer":3}.
        return {place, PublishedScreen::Json{{kind, value}}};
    }
};

TEST_F(PublishedScreenTest, EntriesStandByPlaceThenInTheScenesOrderAndHiddenScreensSayNothing) {
    using Place = PublishedScreen::Place;
    // One screen publishes its later place first, so the sort has to reorder its two entries and
    // let other screens come between them.
    Screen({At(Place::Info, "info", 1), At(Place::ModalWindow, "InfoWindow", 1)});
    FakeScreen* hidden = Screen({At(Place::Diagnostics, "diagnostics", 0)});
    // Diagnostics would sort first, so the entry's absence shows that an inactive screen is left
    // out.
    hidden->gameObject()->SetActive(false);
    Screen({At(Place::ModalWindow, "CampaignEnding", 2)});
    FakeScreen* offer = Screen({At(Place::Offer, "offer", 3)});
    offer->ready = false;

    EXPECT_EQ(PublishedScreen::Describe(engine.world).dump(),
              R"([{"offer":3},{"InfoWindow":1},{"CampaignEnding":2},{"info":1}])");
    const auto shown = PublishedScreen::ShownScreens(engine.world);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].owner.get(), offer);
    EXPECT_FALSE(shown[0].takesTaps);
    // Index 1 is the InfoWindow entry, whose screen kept the default ready value.
    EXPECT_TRUE(shown[1].takesTaps);
}

TEST_F(PublishedScreenTest, WithoutScreensTheListIsEmptyNotNull) {
    EXPECT_EQ(PublishedScreen::Describe(engine.world).dump(), "[]");
}

}  // namespace
}  // namespace game
